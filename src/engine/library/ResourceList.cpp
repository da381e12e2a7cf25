// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/ResourceList.h"

#include <algorithm>

namespace engine {

// Keeps resources in a vector of counted pointers behind one mutex, which each method holds only
// for its own access. A count can be out of date once returned, so a caller stepping through with
// at must expect NLE_OUT_OF_RANGE when another thread removes items.
int32_t ResourceList::count(int32_t* count) const
{
    if (!count)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    *count = static_cast<int32_t>(_items.size());
    return NLE_OK;
}

int32_t ResourceList::at(int32_t index, INLEResource** resource) const
{
    if (!resource)
        return NLE_INVALID_ARG;
    *resource = nullptr;
    std::lock_guard guard(_mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= _items.size())
        return NLE_OUT_OF_RANGE;
    return handOut(_items[static_cast<std::size_t>(index)], resource);
}

std::vector<ComPtr<INLEResource>> ResourceList::items() const
{
    std::lock_guard guard(_mutex);
    return _items;
}

void ResourceList::replace(std::vector<ComPtr<INLEResource>> items)
{
    std::lock_guard guard(_mutex);
    _items = std::move(items);
}

void ResourceList::append(ComPtr<INLEResource> resource)
{
    std::lock_guard guard(_mutex);
    _items.push_back(std::move(resource));
}

// Compares pointers, not names or paths, and erases the first match only: a resource appended
// twice stays listed once.
bool ResourceList::remove(INLEResource* resource)
{
    std::lock_guard guard(_mutex);
    const auto found = std::find_if(_items.begin(), _items.end(),
                                    [&](const ComPtr<INLEResource>& item) { return item.get() == resource; });
    if (found == _items.end())
        return false;
    _items.erase(found);
    return true;
}

ComPtr<INLEResource> ResourceList::find(const std::function<bool(INLEResource*)>& matches) const
{
    // Walks a copy, so matches runs without the lock and may call this list again; std::mutex is
    // not recursive.
    for (const ComPtr<INLEResource>& item : items()) {
        if (matches(item.get()))
            return item;
    }
    return {};
}

}  // namespace engine
