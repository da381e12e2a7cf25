#pragma once

#include "engine/BitmapInfoHeader.h"

#include <QImage>

namespace engine {

// A picture in the engine's bitmap form: a BitmapInfoHeader and 32-bit B, G, R, A pixels.
class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(const QImage& image);

    bool isNull() const { return _image.isNull(); }
    const BitmapInfoHeader* header() const { return isNull() ? nullptr : &_header; }
    const uint8_t* bits() const { return isNull() ? nullptr : _image.constBits(); }
    const QImage& image() const { return _image; }

    // The picture an engine bitmap shows, or a null image when the header is missing or
    // does not describe 32-bit pixels of a sane size.
    static QImage toImage(const BitmapInfoHeader* header, const uint8_t* bits);

private:
    QImage _image;  // QImage::Format_ARGB32, which is B, G, R, A in memory on this platform
    BitmapInfoHeader _header{};
};

}  // namespace engine
