// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Header of the bitmaps the engine hands out (thumbnails, rendered titles), in the classic
// 40-byte device-independent bitmap layout. The pixels that go with it are 32 bits each,
// byte order B, G, R, A (non-premultiplied), without row padding; rows run bottom-up when
// the height is positive (as the engine writes them) and top-down when it is negative.
struct BitmapInfoHeader {
    uint32_t size;  // 40
    int32_t width;
    int32_t height;
    uint16_t planes;       // 1
    uint16_t bitCount;     // 32
    uint32_t compression;  // 0
    uint32_t sizeImage;    // bytes of pixel data
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);
