// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace mltservices {

// Converts an RGBA picture of even `width` and `height` (rows without padding; alpha is not
// read) to packed 4:2:2 YUV (Y U Y V), limited range, with the YUV matrix of MLT's
// `colorspace` number (709, 240, else BT.601). Each two lines carry the same chroma, that of
// the mean of their 2x2 blocks of pixels, so an encoder's conversion to 4:2:0 (the mean of each
// two chroma lines) gets it back exactly. About 2 ms a 1080p picture, where libswscale's
// conversion to 4:2:0 and the repetition of its chroma lines took 5.5 ms.
void rgbaToYuyv(const uint8_t* rgba, int width, int height, uint8_t* yuyv, int colorspace);

}  // namespace mltservices
