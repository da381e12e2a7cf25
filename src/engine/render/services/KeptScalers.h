// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct SwsContext;

namespace mltservices {

// A conversion of pictures by libswscale: sizes, pixel formats, flags and, where `colours` is
// set, the YUV matrices (SWS_CS_*) and ranges it is told.
struct Scaling {
    int width = 0;
    int height = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    int toWidth = 0;
    int toHeight = 0;
    AVPixelFormat toFormat = AV_PIX_FMT_NONE;
    int flags = 0;
    bool colours = false;
    int matrix = 0;
    int fullRange = 0;
    int toMatrix = 0;
    int toFullRange = 0;
    friend bool operator==(const Scaling&, const Scaling&) = default;
};

// FFmpeg's pixel format of an MLT picture format libswscale reads and writes as MLT lays it out
// (planes one after the other, unpadded); AV_PIX_FMT_NONE for the others.
AVPixelFormat pixelFormatOf(mlt_image_format format);

// The calling thread's scaler for `scaling`, made the first time and kept with the last few
// others the thread used: making one costs as much as converting a preview picture, and a
// render thread converts the same few pictures (the main track's, the overlays', the output's)
// frame after frame. Null when libswscale cannot make it.
SwsContext* keptScaler(const Scaling& scaling);

}  // namespace mltservices
