// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/TimelineSlices.h"

#include "model/project/TrackType.h"
#include "model/skins/SliceDrawing.h"
#include "model/skins/SlicesManager.h"

#include <QPaintDevice>
#include <QPainter>

// Fetches skin pictures by name from the shared slices manager, always from one set, and turns
// them into pixmaps, cursors or stretched boxes.
const QString& TimelineSlices::configuration()
{
    static const QString name = QStringLiteral("mainform");
    return name;
}

QPixmap TimelineSlices::slice(const QPainter& painter, const QString& name)
{
    // A painter without a device gets the plain ratio of 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    return SlicesManager::defaultManager().sliceNamed(name, configuration(), ratio);
}

QCursor TimelineSlices::cursor(const QString& name)
{
    const QPixmap picture = SlicesManager::defaultManager().sliceNamed(name, configuration());
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    // The hot spot is counted in logical pixels, and halves are cut: a 25 by 25 picture gets 12,
    // 12.
    const QSizeF size = picture.deviceIndependentSize();
    return QCursor(picture, static_cast<int>(size.width() / 2), static_cast<int>(size.height() / 2));
}

int TimelineSlices::narrowLimit(TrackType trackType)
{
    return trackType == TrackType::Video || trackType == TrackType::PIP ? 15 : 7;
}

void TimelineSlices::drawBox(QPainter& painter, const QString& name, const QRect& bounds, const QRect& exposed,
                             int narrowLimit)
{
    const QPixmap picture = slice(painter, name);
    if (picture.isNull())
        return;
    // With a limit of 15, a box 15 wide is squeezed whole and one 16 wide keeps its ends. Only the
    // three-part drawing limits itself to `exposed`.
    if (bounds.width() <= narrowLimit)
        painter.drawPixmap(QRectF(bounds), picture, QRectF(picture.rect()));
    else
        drawImage3PartInVisibleRectOfViewBounds(painter, picture, exposed, bounds, true);
}
