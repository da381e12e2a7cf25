// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipPainter.h"

#include "OpaquePixels.h"
#include "PipLook.h"
#include "WarpedOverlay.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mltservices {
namespace {

// The shadow is drawn from a picture this many times smaller, which softens its edge.
constexpr int kShadowReduction = 4;

// The overlay keyed and masked (premultiplied), or the overlay itself when neither applies.
QImage cutOut(const QImage& overlay, const PipLook& look)
{
    if (!look.key() && !look.hasMask())
        return overlay;
    QImage picture;
    if (look.key()) {
        picture = overlay.copy();
        look.key()->apply({.bits = picture.bits(),
                           .width = picture.width(),
                           .height = picture.height(),
                           .stride = picture.bytesPerLine()});
        picture.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);
    } else {
        picture = overlay.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    if (look.hasMask()) {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, look.shape(picture.size()));
    }
    return picture;
}

// The picture's outline in the shadow colour, reduced.
QImage silhouette(const QImage& layer, const QColor& color)
{
    QImage shadow =
        layer.scaled(std::max(1, layer.width() / kShadowReduction), std::max(1, layer.height() / kShadowReduction),
                     Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter painter(&shadow);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), color);
    return shadow;
}

// An unturned overlay at its own size on whole pixels: drawn from its first row that is not wholly
// clear to its last. A title's picture is the whole frame and mostly clear, and QPainter would
// convert and blend every one of its straight pixels to no effect. False for any other, which
// is left undrawn.
bool drawShownRows(QPainter& painter, const QImage& overlay, const QRectF& box)
{
    const QPoint topLeft = box.topLeft().toPoint();
    if (QSizeF(overlay.size()) != box.size() || QPointF(topLeft) != box.topLeft())
        return false;
    const auto clear = [&overlay](int row) {
        return clearRgba(overlay.constScanLine(row), static_cast<std::size_t>(overlay.width()));
    };
    int first = 0;
    int end = overlay.height();
    while (first < end && clear(first))
        ++first;
    while (end > first && clear(end - 1))
        --end;
    if (first < end)
        painter.drawImage(topLeft + QPoint(0, first), overlay, QRect(0, first, overlay.width(), end - first));
    return true;
}

void drawTurned(QPainter& painter, QPointF center, double angle, const QRectF& box, const QImage& image)
{
    painter.save();
    painter.translate(center);
    if (angle != 0.0)
        painter.rotate(angle);
    painter.drawImage(box, image);
    painter.restore();
}

}  // namespace

void PipPainter::paint(const QImage& overlay, const PipPlacement& placement, const PipLook& look)
{
    const double width = placement.width * _canvas.width();
    const double height = placement.height * _canvas.height();
    const QPointF center(placement.x * _canvas.width(), placement.y * _canvas.height());
    // A plain, opaque, turned overlay: the vectorised warp; unturned ones are a plain copy
    // for QPainter already.
    if (look.isPlain() && placement.angle != 0.0 && placement.opacity >= 1.0
        && WarpedOverlay::draw(_canvas, overlay, center, QSizeF(width, height), placement.angle))
        return;
    QPainter painter(&_canvas);
    painter.setOpacity(placement.opacity);
    if (placement.angle != 0.0 || !look.isPlain()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
    }
    if (look.isPlain()) {
        const QRectF box(-width / 2, -height / 2, width, height);
        if (placement.angle != 0.0 || !drawShownRows(painter, overlay, box.translated(center)))
            drawTurned(painter, center, placement.angle, box, overlay);
        return;
    }

    QImage layer = cutOut(overlay, look);
    const int border = static_cast<int>(std::lround(look.borderWidth() * _canvas.height()));
    if (border > 0) {
        QImage framed = look.border(layer.size(), border);
        QPainter framing(&framed);
        framing.drawImage(border, border, layer);
        framing.end();
        layer = framed;
    }
    const QRectF box(-width / 2 - border, -height / 2 - border, width + 2 * border, height + 2 * border);
    const double shadow = look.shadowDistance() * _canvas.height();
    if (shadow > 0)
        drawTurned(painter, center + QPointF(shadow, shadow), placement.angle, box,
                   silhouette(layer, look.shadowColor()));
    drawTurned(painter, center, placement.angle, box, layer);
}

}  // namespace mltservices
