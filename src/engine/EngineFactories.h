#pragma once

#include "engine/ComTypes.h"

class IFontLibrary;
class INLEService;

// A new editing service with an empty program (no tracks yet).
int32_t CreateServiceInstance(INLEService** service);

// The font families titles can use. Needs a running Qt GUI application (fails without one).
int32_t GetFontLibrary(IFontLibrary** library);
