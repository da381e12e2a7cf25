// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/FourCC.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The small media record every export page fills for a conversion and for its size estimate.
// Its layout is fixed (eleven 32-bit words; the double at a 4-byte boundary).

#pragma pack(push, 4)

struct VideoParameter {
    FourCC dwFourCC;    // video codec
    int32_t nWidth;     // pixels
    int32_t nHeight;    // pixels
    double dFrameRate;  // frames per second
    int32_t nBitrate;   // bits per second
};

struct AudioParameter {
    FourCC dwFourCC;      // audio codec
    int32_t nSampleRate;  // samples per second
    int32_t nChannels;
    int32_t nBitrate;  // bits per second
};

struct MediaParameter {
    FourCC dwFourCC;  // container
    VideoParameter video;
    AudioParameter audio;
};

#pragma pack(pop)

static_assert(std::is_standard_layout_v<MediaParameter> && std::is_trivial_v<MediaParameter>);
static_assert(sizeof(VideoParameter) == 24 && sizeof(AudioParameter) == 16 && sizeof(MediaParameter) == 44);
static_assert(offsetof(VideoParameter, dFrameRate) == 12 && offsetof(VideoParameter, nBitrate) == 20);
static_assert(offsetof(MediaParameter, video) == 4 && offsetof(MediaParameter, audio) == 28);
