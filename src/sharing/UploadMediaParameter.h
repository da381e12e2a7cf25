// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/MediaParameter.h"

namespace sharing {

// The record the upload pages convert with: MP4 with H.264 at 30 frames per second and AAC
// 44100 Hz stereo at 160000 bit/s; the picture by quality: 0: 640x480 at 2000000 bit/s,
// 1: 1280x720 at 4000000, 2: 1920x1080 at 8000000 (any other quality leaves size and bit
// rate as `record` has them).
MediaParameter uploadMediaParameter(int quality, MediaParameter record = {});

}  // namespace sharing
