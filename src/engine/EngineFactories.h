#pragma once

#include "engine/ComTypes.h"

class IFontLibrary;
class INLEResourceLib;
class INLEService;

// A new editing service with an empty program (no tracks yet).
int32_t CreateServiceInstance(INLEService** service);

// A new resource library with empty managers; INLEResourceLib::Initialize loads them.
int32_t CreateNLEResourceLibInstance(INLEResourceLib** library);

// The font families titles can use. Needs a running Qt GUI application (fails without one).
int32_t GetFontLibrary(IFontLibrary** library);
