// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/FramePicture.h"

#include <mlt++/Mlt.h>

namespace render {
namespace {

// Lays `picture` (straight alpha) on black: each colour scaled by its alpha, every alpha full.
void flattenOnBlack(QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        // Fetched anew for each row, as the row stride is the image's own affair.
        uchar* pixel = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            if (alpha == 255)
                continue;
            // Adding 127 rounds to the nearest value: 200 at alpha 200 gives 40127 / 255 = 157,
            // where plain division would give 156.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<uchar>((pixel[channel] * alpha + 127) / 255);
            pixel[3] = 255;
        }
    }
}

}  // namespace

QImage framePicture(Mlt::Frame* frame, QSize size)
{
    // MLT takes format, width and height by reference and may change them, so the code below goes
    // by what came back.
    mlt_image_format format = mlt_image_rgba;
    int width = size.width();
    int height = size.height();
    const uint8_t* image = nullptr;
    if (frame) {
        frame->set("consumer.rescale", "bilinear");
        image = frame->get_image(format, width, height);
    }
    if (!image || format != mlt_image_rgba || width <= 0 || height <= 0) {
        QImage black(size, QImage::Format_RGBA8888);
        black.fill(Qt::black);
        return black;
    }
    // This wraps MLT's buffer without copying it, hence the copy below before pixels are changed.
    const QImage rendered(image, width, height, qsizetype{width} * 4, QImage::Format_RGBA8888);
    QImage picture = rendered.size() == size ? rendered.copy()
                                             : rendered.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                                   .convertToFormat(QImage::Format_RGBA8888);
    // Flattening needs straight alpha, which is why a scaled picture is converted back to RGBA8888
    // first.
    flattenOnBlack(picture);
    return picture;
}

}  // namespace render
