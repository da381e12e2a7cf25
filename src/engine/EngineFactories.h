// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IFontLibrary;
class INLEResource;
class INLEResourceLib;
class INLEService;

// A new editing service with an empty program (no tracks yet).
int32_t CreateServiceInstance(INLEService** service);

// A new resource library with empty managers; INLEResourceLib::Initialize loads them.
int32_t CreateNLEResourceLibInstance(INLEResourceLib** library);

// A media file probed into a resource of the media list's kind (video, audio or picture, with
// its thumbnail), on the calling thread and in no list. NLE_FILE_ERROR or NLE_FORMAT_ERROR
// when the file is no media file the editor reads.
int32_t CreateMediaFileResource(const wchar_t* path, INLEResource** resource);

// The font families titles can use. Needs a running Qt GUI application (fails without one).
int32_t GetFontLibrary(IFontLibrary** library);
