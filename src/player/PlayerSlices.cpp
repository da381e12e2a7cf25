// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerSlices.h"

#include "model/skins/SlicesManager.h"

#include <QPaintDevice>
#include <QPainter>

namespace PlayerSlices {

// Fetches skin pictures at the pixel density of the device they will be drawn on, and paints them
// whatever opacity or composition mode the painter has at the time.
QPixmap slice(const QPaintDevice& device, const QString& name)
{
    return SlicesManager::defaultManager().sliceNamed(name, QStringLiteral("mainform"), device.devicePixelRatio());
}

void drawStretched(QPainter& painter, const QPixmap& picture, const QRectF& rect)
{
    if (picture.isNull())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    // The source rectangle counts the picture's own pixels, so a picture with ratio 2 is still
    // drawn whole.
    painter.drawPixmap(rect, picture, QRectF(picture.rect()));
    painter.restore();
}

}  // namespace PlayerSlices
