// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DVDCapacityView.h"

#include "model/skins/SlicesManager.h"

#include <QPainter>

#include <cmath>

#include <algorithm>

namespace {

// Paints a horizontal bar from skin pictures that are fetched anew at each use, so the widget
// keeps nothing but the fraction. The setter stores that fraction and schedules a repaint, and the
// paint code turns it into a cut width.
const QString kSet = QStringLiteral("exportWnd");

QPixmap slice(const char* name)
{
    return SlicesManager::defaultManager().sliceNamed(QString::fromLatin1(name), kSet);
}

QSize pointSize(const QPixmap& pixmap)
{
    return (QSizeF(pixmap.size()) / pixmap.devicePixelRatio()).toSize();
}

}  // namespace

DVDCapacityView::DVDCapacityView(QWidget* parent) : QWidget(parent) {}

void DVDCapacityView::setTotalMediaVolumePerTotalDiscVolume(double fraction)
{
    // std::clamp() would hand a NaN back unchanged, so a value that is not finite becomes 0 before
    // it can reach the width computation.
    _curQualityPercent = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    update();
}

QSize DVDCapacityView::sizeHint() const
{
    const QPixmap above = slice("DVDCapacityAbove");
    return above.isNull() ? QSize(401, 13) : pointSize(above);
}

void DVDCapacityView::paintEvent(QPaintEvent*)
{
    const QPixmap background = slice("DVDCapacityBkg");
    const QPixmap above = slice("DVDCapacityAbove");
    const QPixmap middle = slice("DVDCapacityMiddle");
    QPainter painter(this);
    const QSize size = pointSize(above);
    if (!background.isNull())
        painter.drawPixmap(QRect(QPoint(0, 0), size), background);
    if (!above.isNull() && _curQualityPercent > 0) {
        const double ratio = above.devicePixelRatio();
        const int usedPoints = static_cast<int>(std::lround(size.width() * _curQualityPercent));
        // The target counts in points and the source in picture pixels: 401 points at fraction 0.5
        // round to 201, which at ratio 2 cuts 402 pixels.
        painter.drawPixmap(QRect(0, 0, usedPoints, size.height()), above,
                           QRect(0, 0, static_cast<int>(std::lround(usedPoints * ratio)), above.height()));
    }
    if (!middle.isNull())
        painter.drawPixmap(QRect(QPoint(0, 0), pointSize(middle)), middle);
}
