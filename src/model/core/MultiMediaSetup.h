// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IEventListener.h"

// The engine libraries' one-time set-up and the engine event function, both part of start-up.

// Sets up the engine libraries: the application folder, the font cache folder, the engine's
// log, the encoders and the components profile ("macoscom.xml" among the bundle's
// resources). The application delegate runs it after the global data, when it launches; a step
// that fails is written to the log and the others still run.
void initMutilMedia();

// The engine's event function (registered with the service through an EventWapper): every
// event names a media file the engine could not find, which is appended to the project's
// missFiles(). Runs on whatever thread raises the event. Answers 0.
int32_t callback(IUnknown* sender, const NLEEvent* event);
