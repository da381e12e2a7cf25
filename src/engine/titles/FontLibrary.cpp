// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/titles/FontLibrary.h"

#include "engine/com/WideString.h"

namespace engine {

// Serves a fixed list of font families by index; the list is const after construction, so a count
// stays valid for later name lookups.
int32_t FontLibrary::GetFamilyCount()
{
    return static_cast<int32_t>(_families.size());
}

int32_t FontLibrary::GetFamilyName(int32_t index, wchar_t* buffer, int32_t capacity)
{
    if (!buffer || capacity <= 0)
        return NLE_INVALID_ARG;
    if (index < 0 || index >= _families.size()) {
        // Even a refused index leaves a terminated, empty string behind.
        buffer[0] = 0;
        return NLE_OUT_OF_RANGE;
    }
    return getWCharString(_families.at(index), buffer, static_cast<std::size_t>(capacity)) ? NLE_OK : NLE_FAIL;
}

}  // namespace engine
