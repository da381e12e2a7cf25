// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <QString>

// The start-up calls of the engine libraries. The application makes them once at start
// (and setDocmentPath whenever the project's path changes); each answers NLE_OK unless its
// argument is missing. Results are kept for the engine's own parts to read.

// Where the project document lives.
int32_t setDocmentPath(const wchar_t* path);
// The folder that holds the application's executable.
int32_t SetAppPath(const wchar_t* path);
// The application's resources folder (its bundle's), whose face-off pictures clips name.
int32_t SetResourcePath(const wchar_t* path);
// The folder for font caches; created when missing.
int32_t SetFontCachePath(const wchar_t* path);
// The engine logs through Qt's message handler (which the application's log picks up),
// so there is nothing to set up.
int32_t TQLogInit(int32_t, int32_t, int32_t, int32_t);
// Encoders come with the renderer; nothing to load here.
int32_t FCInitPlugins();
// The components profile (UTF-8 path); fails when the file cannot be read.
int32_t SetCOMProfile(const char* path);

// What the calls above were given (empty until then).
namespace engine::EngineSetup {
QString documentPath();
QString appPath();
QString resourcePath();
QString fontCachePath();
QString componentProfilePath();
}  // namespace engine::EngineSetup
