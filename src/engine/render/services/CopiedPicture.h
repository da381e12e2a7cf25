// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <framework/mlt.h>

#include <QByteArray>
#include <QImage>

namespace mltservices {

// A picture as the render gave it (MLT's format, size, bytes and the frame's colour space),
// kept without converting it; converted to RGBA only when it is read.
class CopiedPicture {
public:
    // Takes a copy of `image` (a picture of `frame`), reusing the storage of the last one.
    void take(mlt_frame frame, const uint8_t* image, mlt_image_format format, int width, int height);

    // The picture in QImage::Format_RGBA8888, converted as MLT converts a frame's picture;
    // null before the first or when MLT cannot convert it.
    QImage rgba() const;

private:
    QByteArray _bytes;
    mlt_image_format _format = mlt_image_none;
    int _width = 0;
    int _height = 0;
    int _colorspace = 0;
    int _fullRange = 0;
};

}  // namespace mltservices
