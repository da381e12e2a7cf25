// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IMediaStream.h"

// The timeline's picture and sound streams an export reads; either may be null. Not
// referenced: whoever hands them on keeps them alive.
struct ExportStreams {
    IMediaStream* video = nullptr;
    IMediaStream* audio = nullptr;
};
