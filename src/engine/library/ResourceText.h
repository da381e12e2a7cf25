// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/INLEResource.h"

#include <QString>

namespace engine {

// The text a wide-string getter of a resource gives (GetName, GetFilePath, GetIdentifier), or
// an empty text when it fails.
QString resourceText(INLEResource* resource, int32_t (INLEResource::*getter)(const wchar_t**));

}  // namespace engine
