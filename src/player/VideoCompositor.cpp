// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/VideoCompositor.h"

#include "player/VideoCompositonItem.h"

#include <algorithm>

namespace playback {

// Appends by inserting at the current count. GetItemCount and InsertItem each lock _itemsMutex
// themselves, and it is not recursive, so holding it here around the two calls would deadlock.
int32_t VideoCompositor::AddItem(IVideoCompositonItem* item)
{
    int32_t count = 0;
    GetItemCount(&count);
    return InsertItem(count, item);
}

int32_t VideoCompositor::InsertItem(int32_t index, IVideoCompositonItem* item)
{
    // A null item fails the cast too and is refused here. publish() relies on this check for its
    // static_cast.
    if (!dynamic_cast<VideoCompositonItem*>(item))
        return NLE_INVALID_ARG;
    std::lock_guard guard(_itemsMutex);
    // An item can stand in the list only once, so IndexOfItem and RemoveItem have a single match
    // to find.
    if (std::find(_items.begin(), _items.end(), ComPtr<IVideoCompositonItem>(item)) != _items.end())
        return NLE_INVALID_ARG;
    // An index equal to the size is allowed and appends: with three items, 0 to 3 are taken and 4
    // is out of range.
    if (index < 0 || std::size_t(index) > _items.size())
        return NLE_OUT_OF_RANGE;
    _items.insert(_items.begin() + index, ComPtr<IVideoCompositonItem>(item));
    publish();
    return NLE_OK;
}

int32_t VideoCompositor::IndexOfItem(IVideoCompositonItem* item, int32_t* index)
{
    if (!index)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_itemsMutex);
    const auto found = std::find(_items.begin(), _items.end(), ComPtr<IVideoCompositonItem>(item));
    if (!item || found == _items.end())
        return NLE_NOT_FOUND;
    *index = static_cast<int32_t>(found - _items.begin());
    return NLE_OK;
}

int32_t VideoCompositor::GetItemCount(int32_t* count)
{
    if (!count)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_itemsMutex);
    *count = static_cast<int32_t>(_items.size());
    return NLE_OK;
}

// The caller's pointer is cleared before the index is checked, so it is null after
// NLE_OUT_OF_RANGE.
int32_t VideoCompositor::GetItem(int32_t index, IVideoCompositonItem** item)
{
    if (!item)
        return NLE_INVALID_ARG;
    *item = nullptr;
    std::lock_guard guard(_itemsMutex);
    if (index < 0 || std::size_t(index) >= _items.size())
        return NLE_OUT_OF_RANGE;
    return handOut(_items[std::size_t(index)], item);
}

int32_t VideoCompositor::RemoveItem(IVideoCompositonItem* item, int32_t* index)
{
    std::lock_guard guard(_itemsMutex);
    const auto found = std::find(_items.begin(), _items.end(), ComPtr<IVideoCompositonItem>(item));
    if (!item || found == _items.end())
        return NLE_NOT_FOUND;
    // The index has to be worked out before the erase, which invalidates `found`.
    if (index)
        *index = static_cast<int32_t>(found - _items.begin());
    _items.erase(found);
    publish();
    return NLE_OK;
}

// Builds the whole list anew in item order after each insertion or removal, so the stage's layers
// keep the order of _items.
void VideoCompositor::publish()
{
    std::vector<std::shared_ptr<const LayerStage>> layers;
    for (const ComPtr<IVideoCompositonItem>& item : _items)
        layers.push_back(static_cast<VideoCompositonItem*>(item.get())->stage());
    _stage->setLayers(std::move(layers));
}

}  // namespace playback
