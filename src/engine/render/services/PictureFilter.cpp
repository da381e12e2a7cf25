// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFilter.h"

#include "AnimatedProperty.h"
#include "ImageFilter.h"
#include "PowerTools.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mltservices {
namespace {

// The largest side the source picture is asked for.
constexpr int kMaxSourceSide = 4096;

struct Look {
    QRectF crop{0, 0, 1, 1};  // fractions of the source
    int turn = 0;             // quarter turns clockwise
    int mirror = 0;
    double aspect = 1;  // source width over height
    bool transparent = false;
    double x = 0.5, y = 0.5, width = 1, height = 1, angle = 0;
};

Look lookAt(mlt_filter filter, mlt_frame frame)
{
    mlt_properties properties = MLT_FILTER_PROPERTIES(filter);
    const int position = mlt_filter_get_position(filter, frame);
    const int length = mlt_filter_get_length2(filter, frame);
    Look look;
    // The source as the producer made it, before anything scaled it.
    mlt_properties frameProperties = MLT_FRAME_PROPERTIES(frame);
    const double width = mlt_properties_get_int(frameProperties, "width");
    const double height = mlt_properties_get_int(frameProperties, "height");
    const double pixel = mlt_properties_get_double(frameProperties, "aspect_ratio");
    if (width > 0 && height > 0) {
        look.aspect = width * (pixel > 0 ? pixel : 1.0) / height;
        const QRectF crop = QRectF(QPointF(mlt_properties_get_int(properties, "crop_left") / width,
                                           mlt_properties_get_int(properties, "crop_top") / height),
                                   QPointF(mlt_properties_get_int(properties, "crop_right") / width,
                                           mlt_properties_get_int(properties, "crop_bottom") / height))
                                .intersected(look.crop);
        if (!crop.isEmpty())
            look.crop = crop;
    }
    look.turn = ((mlt_properties_get_int(properties, "turn") % 4) + 4) % 4;
    look.mirror = mlt_properties_get_int(properties, "mirror") & 3;
    look.transparent = mlt_properties_get_int(properties, "transparent") != 0;
    readPlacement(properties, {position, length}, look);
    return look;
}

// The size of the cropped part once turned and fitted into a frame of `width` by `height`.
QSizeF fittedSize(const Look& look, int width, int height)
{
    double shape = look.crop.width() * look.aspect / look.crop.height();  // the cropped part's width over height
    if (look.turn % 2)
        shape = 1.0 / shape;
    return shape * height <= width ? QSizeF(shape * height, height) : QSizeF(width, width / shape);
}

// How much the placement enlarges the fitted picture (at least 1).
double enlargement(const Look& look)
{
    return std::max({std::abs(look.width), std::abs(look.height), 1.0});
}

// True when the placement leaves the fitted picture where it is.
bool isUnmoved(const Look& look)
{
    constexpr double kTolerance = 1e-9;
    return std::abs(look.x - 0.5) < kTolerance && std::abs(look.y - 0.5) < kTolerance
           && std::abs(look.width - 1) < kTolerance && std::abs(look.height - 1) < kTolerance
           && std::abs(look.angle) < kTolerance;
}

// The source size to ask for: its own shape, large enough for the cropped part to fill what
// it is drawn at.
QSize sourceSize(const Look& look, const QSizeF& drawn)
{
    const double scale = enlargement(look);
    const double partWidth = (look.turn % 2 ? drawn.height() : drawn.width()) * scale;
    double width = std::ceil(partWidth / look.crop.width());
    double height = std::ceil(width / look.aspect);
    const double shrink = std::max({width / kMaxSourceSide, height / kMaxSourceSide, 1.0});
    width = std::max(1.0, std::round(width / shrink));
    height = std::max(1.0, std::round(height / shrink));
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

// Sets `painter` up so that the fitted picture, drawn centred on the origin, lands where the
// placement puts it on `canvas`.
void place(QPainter& painter, const QImage& canvas, const Look& look)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(look.x * canvas.width(), look.y * canvas.height());
    if (look.angle != 0.0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.rotate(look.angle);
    }
    painter.scale(look.width, look.height);
}

void draw(QImage& canvas, const QImage& source, const Look& look, const QSizeF& drawn)
{
    QPainter painter(&canvas);
    place(painter, canvas, look);
    painter.scale(look.mirror & 1 ? -1 : 1, look.mirror & 2 ? -1 : 1);
    painter.rotate(90.0 * look.turn);
    const QSizeF part = look.turn % 2 ? drawn.transposed() : drawn;
    const QRectF from(look.crop.x() * source.width(), look.crop.y() * source.height(),
                      look.crop.width() * source.width(), look.crop.height() * source.height());
    painter.drawImage(QRectF(QPointF(-part.width() / 2, -part.height() / 2), part), source, from);
}

// Draws the picture with the power tools on it: they are drawn on the picture as it fills the
// frame before the placement (as the power tools window shows it), which then moves the
// picture and the tools together. An enlarging placement gets a larger picture to draw on,
// so that it stays sharp.
void drawWithTools(QImage& canvas, const QImage& source, const Look& look, const QSizeF& drawn, PowerTools& tools,
                   int position)
{
    if (isUnmoved(look)) {
        draw(canvas, source, look, drawn);
        tools.draw(canvas, position);
        return;
    }
    const double scale =
        std::min(enlargement(look), kMaxSourceSide / double(std::max(canvas.width(), canvas.height())));
    // Kept for the thread's next frame: fresh pages every frame cost more than the drawing.
    thread_local QImage unmoved;
    const QSize size(std::max(1, qRound(canvas.width() * scale)), std::max(1, qRound(canvas.height() * scale)));
    if (unmoved.size() != size)
        unmoved = QImage(size, QImage::Format_RGBA8888_Premultiplied);
    unmoved.fill(look.transparent ? Qt::transparent : Qt::black);
    Look still = look;
    still.x = still.y = 0.5;
    still.width = still.height = 1;
    still.angle = 0;
    draw(unmoved, source, still, drawn * scale);
    tools.draw(unmoved, position);

    QPainter painter(&canvas);
    place(painter, canvas, look);
    const QSizeF part = drawn * scale;
    const QRectF from(QPointF((unmoved.width() - part.width()) / 2, (unmoved.height() - part.height()) / 2), part);
    painter.drawImage(QRectF(QPointF(-drawn.width() / 2, -drawn.height() / 2), drawn), unmoved, from);
}

int getImage(mlt_frame frame, uint8_t** image, mlt_image_format* format, int* width, int* height, int writable)
{
    auto filter = static_cast<mlt_filter>(mlt_frame_pop_service(frame));
    if (*width <= 0 || *height <= 0)
        return mlt_frame_get_image(frame, image, format, width, height, writable);
    const Look look = lookAt(filter, frame);
    const QSizeF drawn = fittedSize(look, *width, *height);
    const QSize asked = sourceSize(look, drawn);

    // The source undistorted at its own shape: no letterbox from the normalising filters.
    mlt_properties_set_int(MLT_FRAME_PROPERTIES(frame), "distort", 1);
    mlt_image_format sourceFormat = mlt_image_rgba;
    int sourceWidth = asked.width();
    int sourceHeight = asked.height();
    uint8_t* sourcePixels = nullptr;
    const int error = mlt_frame_get_image(frame, &sourcePixels, &sourceFormat, &sourceWidth, &sourceHeight, 0);
    if (error || !sourcePixels || sourceFormat != mlt_image_rgba)
        return error ? error : 1;

    const int size = mlt_image_format_size(mlt_image_rgba, *width, *height, nullptr);
    auto* pixels = static_cast<uint8_t*>(mlt_pool_alloc(size));
    QImage canvas(pixels, *width, *height, qsizetype{*width} * 4, QImage::Format_RGBA8888_Premultiplied);
    canvas.fill(look.transparent ? Qt::transparent : Qt::black);
    const QImage source(sourcePixels, sourceWidth, sourceHeight, qsizetype{sourceWidth} * 4, QImage::Format_RGBA8888);
    PowerTools& tools = PowerTools::of(filter);
    if (tools.active())
        drawWithTools(canvas, source, look, drawn, tools, mlt_filter_get_position(filter, frame));
    else
        draw(canvas, source, look, drawn);
    mlt_frame_set_image(frame, pixels, size, mlt_pool_release);
    *image = pixels;
    *format = mlt_image_rgba;
    return 0;
}

}  // namespace

mlt_filter createPictureFilter(mlt_profile, mlt_service_type, const char*, char*)
{
    return newImageFilter<getImage>();
}

}  // namespace mltservices
