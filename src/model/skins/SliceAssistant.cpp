// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/skins/SliceAssistant.h"

#include "model/skins/SliceDrawing.h"
#include "model/skins/SlicesManager.h"

#include <QPaintDevice>

#include <functional>

namespace {

// Prepares the painter (compositing, alpha, upside down when `flip`), runs `draw` with the
// slice rendered for the painter's device, and restores the painter.
void drawSlice(QPainter& painter, const QRectF& rect, const QString& sliceName, const QString& configuration,
               QPainter::CompositionMode compositing, qreal alpha, bool flip,
               const std::function<void(const QPixmap&)>& draw)
{
    // The ratio is part of the slice request, so the pixels fit the device being painted on; a
    // painter without a device counts as 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QPixmap slice = SlicesManager::defaultManager().sliceNamed(sliceName, configuration, ratio);
    // Leaves before save, so save and restore stay paired.
    if (slice.isNull())
        return;
    painter.save();
    painter.setCompositionMode(compositing);
    // Multiplied with the opacity already set, so a painter at 0.5 and an alpha of 0.5 draw at
    // 0.25.
    painter.setOpacity(painter.opacity() * alpha);
    if (flip) {
        // Together these map y to 2 * top + height - y, mirroring the rectangle onto itself. With
        // top 10 and height 20, y becomes 40 - y: 10 goes to 30 and 30 to 10. The translation must
        // come first, or its offset would be mirrored too.
        painter.translate(0, 2 * rect.y() + rect.height());
        painter.scale(1, -1);
    }
    draw(slice);
    painter.restore();
}

}  // namespace

void SliceAssistant::draw9PartImage(QPainter& painter, const QRectF& rect, const QString& sliceName,
                                    const QString& configuration, QPainter::CompositionMode compositing, qreal alpha,
                                    bool flip)
{
    // The rectangle serves as both visible part and frame, so the slice is drawn in full.
    // Capturing by reference works because drawSlice runs the callback before it returns.
    drawSlice(painter, rect, sliceName, configuration, compositing, alpha, flip,
              [&](const QPixmap& slice) { drawImage9PartInVisibleRectOfViewBounds(painter, slice, rect, rect); });
}

void SliceAssistant::draw3PartImage(QPainter& painter, const QRectF& rect, const QString& sliceName,
                                    const QString& configuration, QPainter::CompositionMode compositing, qreal alpha,
                                    bool flip)
{
    drawSlice(painter, rect, sliceName, configuration, compositing, alpha, flip, [&](const QPixmap& slice) {
        // Asked inside the callback, so the direction is looked up only when the slice exists.
        const bool horizontal =
            SlicesManager::defaultManager().stretchDirection(sliceName, configuration) == Qt::Horizontal;
        drawImage3PartInVisibleRectOfViewBounds(painter, slice, rect, rect, horizontal);
    });
}
