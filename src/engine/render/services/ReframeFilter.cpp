// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReframeFilter.h"

#include "ImageFilter.h"
#include "OpaquePixels.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace mltservices {
namespace {

// The largest side the picture below is asked for.
constexpr int kMaxSourceSide = 4096;

enum Fit { Whole = 0, Fill = 1, Stretch = 2 };

struct Frame {
    QRectF crop{0, 0, 1, 1};
    int turn = 0;
    int mirror = 0;
    double aspect = 0;  // 0: the frame's
    int fit = Whole;
};

Frame frameOf(mlt_properties properties)
{
    Frame frame;
    const QStringList edges =
        QString::fromUtf8(mlt_properties_get(properties, "crop")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (edges.size() == 4) {
        const QRectF crop =
            QRectF(QPointF(edges[0].toDouble(), edges[1].toDouble()), QPointF(edges[2].toDouble(), edges[3].toDouble()))
                .normalized()
                .intersected(QRectF(0, 0, 1, 1));
        if (crop.width() > 0 && crop.height() > 0)
            frame.crop = crop;
    }
    frame.turn = ((mlt_properties_get_int(properties, "turn") % 4) + 4) % 4;
    frame.mirror = mlt_properties_get_int(properties, "mirror") & 3;
    const double aspect = mlt_properties_get_double(properties, "aspect");
    frame.aspect = std::isfinite(aspect) && aspect > 0 ? aspect : 0;
    frame.fit = std::clamp(mlt_properties_get_int(properties, "fit"), int(Whole), int(Stretch));
    return frame;
}

// A canvas of `size` pixels, each `sar` times as wide as high.
struct Canvas {
    QSize size;
    double sar = 1.0;
};

// Where the cropped and turned part, `aspect` times as wide as high, is drawn in `drawnIn`.
QSizeF drawnSize(const Frame& frame, double aspect, Canvas drawnIn)
{
    const QSize canvas = drawnIn.size;
    if (frame.fit == Stretch)
        return canvas;
    double shape = frame.crop.width() * aspect / frame.crop.height();
    if (frame.turn % 2)
        shape = 1.0 / shape;
    shape /= drawnIn.sar;  // in pixels
    const bool wider = shape * canvas.height() > canvas.width();
    // Whole: the part fits; Fill: the part covers.
    if (wider == (frame.fit == Whole))
        return QSizeF(canvas.width(), canvas.width() / shape);
    return QSizeF(shape * canvas.height(), canvas.height());
}

// Whether every pixel of the frame's picture in `format` is opaque: the alpha of an RGBA
// picture, else the frame's alpha plane (none: opaque).
bool opaque(mlt_frame frame, const uint8_t* pixels, mlt_image_format format, int width, int height)
{
    const std::size_t count = std::size_t(width) * height;
    if (format == mlt_image_rgba)
        return opaqueRgba(pixels, count);
    const uint8_t* alpha = mlt_frame_get_alpha(frame);
    return !alpha || opaqueAlpha(alpha, count);
}

int getImage(mlt_frame frame, uint8_t** image, mlt_image_format* format, int* width, int* height, int writable)
{
    auto filter = static_cast<mlt_filter>(mlt_frame_pop_service(frame));
    if (*width <= 0 || *height <= 0)
        return mlt_frame_get_image(frame, image, format, width, height, writable);
    const Frame look = frameOf(MLT_FILTER_PROPERTIES(filter));
    // The shape of the pixels of the profile (a DVD's are not square), which the picture below
    // is asked in as well: MLT's size conversions below keep its shape in such pixels.
    const mlt_profile profile = mlt_service_profile(MLT_FILTER_SERVICE(filter));
    const double sar = profile ? mlt_profile_sar(profile) : 1.0;
    const double aspect = look.aspect > 0 ? look.aspect : double(*width) * sar / *height;
    const QSize canvasSize(*width, *height);
    const QSizeF drawn = drawnSize(look, aspect, {canvasSize, sar});

    // The picture below at its own shape, large enough for the part to be drawn sharp (turned,
    // the part's width is the drawn height and the other way round, in the pixels' shape).
    const QSizeF part = look.turn % 2 ? QSizeF(drawn.height() / sar, drawn.width() * sar) : drawn;
    double sourceWidth = std::ceil(part.width() / look.crop.width());
    double sourceHeight =
        look.fit == Stretch ? std::ceil(part.height() / look.crop.height()) : std::ceil(sourceWidth * sar / aspect);
    const double shrink = std::max({sourceWidth / kMaxSourceSide, sourceHeight / kMaxSourceSide, 1.0});
    int askedWidth = std::max(1, int(std::lround(sourceWidth / shrink)));
    int askedHeight = std::max(1, int(std::lround(sourceHeight / shrink)));
    // Whole, unturned and unmirrored, at the canvas's own size, the picture would be drawn
    // on black pixel for pixel: an opaque one goes through as it is. Asked in another format
    // than RGBA (an export asks for 4:2:2), it is asked for in the format it is
    // made in, so that it is not converted to RGBA and back on its way to the encoder.
    const bool oneToOne = look.crop.x() == 0 && look.crop.y() == 0 && look.crop.width() == 1 && look.crop.height() == 1
                          && look.turn == 0 && look.mirror == 0 && part.width() == *width && part.height() == *height
                          && askedWidth == *width && askedHeight == *height;
    mlt_image_format askedFormat = oneToOne && *format != mlt_image_rgba ? mlt_image_none : mlt_image_rgba;
    uint8_t* pixels = nullptr;
    int error = mlt_frame_get_image(frame, &pixels, &askedFormat, &askedWidth, &askedHeight, oneToOne ? writable : 0);
    if (!error && pixels && oneToOne && askedWidth == *width && askedHeight == *height
        && opaque(frame, pixels, askedFormat, askedWidth, askedHeight)) {
        *image = pixels;
        *format = askedFormat;
        return 0;
    }
    if (!error && pixels && askedFormat != mlt_image_rgba) {
        // To be drawn below: the picture made already, converted.
        askedFormat = mlt_image_rgba;
        error = mlt_frame_get_image(frame, &pixels, &askedFormat, &askedWidth, &askedHeight, 0);
    }
    if (error || !pixels || askedFormat != mlt_image_rgba)
        return error ? error : 1;

    const int size = mlt_image_format_size(mlt_image_rgba, *width, *height, nullptr);
    auto* result = static_cast<uint8_t*>(mlt_pool_alloc(size));
    QImage canvas(result, *width, *height, qsizetype{*width} * 4, QImage::Format_RGBA8888_Premultiplied);
    canvas.fill(Qt::black);
    const QImage source(pixels, askedWidth, askedHeight, qsizetype{askedWidth} * 4, QImage::Format_RGBA8888);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(*width / 2.0, *height / 2.0);
        // Turned in square units: pixels as wide as high, then pressed to the profile's.
        if (sar != 1.0)
            painter.scale(1.0 / sar, 1.0);
        painter.scale(look.mirror & 1 ? -1 : 1, look.mirror & 2 ? -1 : 1);
        painter.rotate(90.0 * look.turn);
        const QRectF from(look.crop.x() * askedWidth, look.crop.y() * askedHeight, look.crop.width() * askedWidth,
                          look.crop.height() * askedHeight);
        const QSizeF square(part.width() * sar, part.height());
        painter.drawImage(QRectF(QPointF(-square.width() / 2, -square.height() / 2), square), source, from);
    }
    mlt_frame_set_image(frame, result, size, mlt_pool_release);
    *image = result;
    *format = mlt_image_rgba;
    return 0;
}

}  // namespace

mlt_filter createReframeFilter(mlt_profile, mlt_service_type, const char*, char*)
{
    return newImageFilter<getImage>();
}

}  // namespace mltservices
