// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/MediaInfoList.h"

namespace engine {

// Serves a list of items, fixed at construction, by count and zero-based index.
int32_t MediaInfoList::GetCount(int32_t* count)
{
    if (!count)
        return NLE_INVALID_ARG;
    *count = static_cast<int32_t>(_items.size());
    return NLE_OK;
}

int32_t MediaInfoList::GetItem(int32_t index, IUnknown** item)
{
    if (!item)
        return NLE_INVALID_ARG;
    *item = nullptr;
    // With three items, 0 to 2 are valid; -1 and 3 answer NLE_OUT_OF_RANGE with the item already
    // null.
    if (index < 0 || static_cast<std::size_t>(index) >= _items.size())
        return NLE_OUT_OF_RANGE;
    return handOut(_items[static_cast<std::size_t>(index)], item);
}

}  // namespace engine
