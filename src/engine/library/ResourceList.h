// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResource.h"

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// The resources of one manager, guarded for the threads that read and change them (the
// library's start-up thread, import threads and the main thread).
class ResourceList {
public:
    int32_t count(int32_t* count) const;
    int32_t at(int32_t index, INLEResource** resource) const;

    std::vector<ComPtr<INLEResource>> items() const;
    void replace(std::vector<ComPtr<INLEResource>> items);
    void append(ComPtr<INLEResource> resource);
    bool remove(INLEResource* resource);
    // The first resource `matches` accepts, or null.
    ComPtr<INLEResource> find(const std::function<bool(INLEResource*)>& matches) const;

private:
    mutable std::mutex _mutex;
    std::vector<ComPtr<INLEResource>> _items;
};

}  // namespace engine
