// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/ResourceText.h"

#include "engine/com/WideString.h"

namespace engine {

// Calls the getter through its member pointer and converts the text only on NLE_OK; resource must
// not be null.
QString resourceText(INLEResource* resource, int32_t (INLEResource::*getter)(const wchar_t**))
{
    const wchar_t* text = nullptr;
    return (resource->*getter)(&text) == NLE_OK ? stringWithWCharString(text) : QString();
}

}  // namespace engine
