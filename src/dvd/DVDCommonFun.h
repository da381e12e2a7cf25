// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

#include <cstdint>

// A rectangle in pixels of a DVD picture, y growing downwards.
struct tagRECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const tagRECT&, const tagRECT&) = default;
};

class DVDCommonFun {
public:
    // `rect` has y growing upwards from the bottom of a picture `height` pixels high; the
    // result counts from the top. Each side is truncated towards zero.
    static tagRECT nsRectToRECT(const QRectF& rect, int height);
};
