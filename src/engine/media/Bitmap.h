// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/BitmapInfoHeader.h"

#include <QImage>

namespace engine {

// A picture in the engine's bitmap form: a BitmapInfoHeader and 32-bit B, G, R, A pixels,
// rows bottom-up (a positive height), as device-independent bitmaps store them.
class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(const QImage& image);

    bool isNull() const { return _rows.isNull(); }
    const BitmapInfoHeader* header() const { return isNull() ? nullptr : &_header; }
    const uint8_t* bits() const { return isNull() ? nullptr : _rows.constBits(); }

    // The picture of a bitmap whose pixel data holds `available` bytes: rows bottom-up for a
    // positive height, top-down for a negative one. A null image when the header is missing,
    // does not describe 32-bit pixels of a sane size, or promises more rows than there are.
    static QImage toImage(const BitmapInfoHeader* header, const uint8_t* bits, qsizetype available);

private:
    QImage _rows;  // the picture upside down, so that its memory holds the rows bottom-up
    BitmapInfoHeader _header{};
};

}  // namespace engine
