// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PopoverContentView.h"

#include "model/skins/SlicesManager.h"
#include "toolkit/StretchableImage.h"

#include <QPainter>

#include <algorithm>

namespace {

QPixmap slice(const QString& name)
{
    return SlicesManager::defaultManager().sliceNamed(name, QStringLiteral("mainform"));
}

// `value` kept between `low` and `high`; `low` wins when the two cross.
qreal keepBetween(qreal value, qreal low, qreal high)
{
    // Taking the maximum last is what lets `low` win; std::clamp is undefined for crossed bounds.
    return std::max(low, std::min(value, high));
}

}  // namespace

PopoverContentView::PopoverContentView(QWidget* parent) : QWidget(parent) {}

QString PopoverContentView::arrowSliceName(int side)
{
    switch (side) {
    case 0: return QStringLiteral("popover-wnd-right");
    case 1: return QStringLiteral("popover-wnd-top");
    case 2: return QStringLiteral("popover-wnd-left");
    case 3: return QStringLiteral("popover-wnd-bottom");
    default: return {};
    }
}

QSizeF PopoverContentView::margin()
{
    return slice(QStringLiteral("popover-wnd-right")).deviceIndependentSize();
}

QPointF PopoverContentView::arrowOrigin(int side, const QPointF& point, const QSizeF& arrowSize, const QSizeF& size)
{
    const qreal aw = arrowSize.width(), ah = arrowSize.height();
    // Centred on the point, with half an arrow left free at both ends: an arrow 20 wide in a view
    // 200 wide starts between 10 and 170. In a view narrower than 40 the bounds cross and it
    // starts at 10.
    const qreal x = keepBetween(point.x() - aw / 2, aw / 2, size.width() - 1.5 * aw);
    const qreal y = keepBetween(point.y() - ah / 2, ah / 2, size.height() - 1.5 * ah);
    // Sides 0 and 2 are set against the view's edge, while 1 and 3 take their height from the
    // point, so those touch the edge only if the point lies on it.
    switch (side) {
    case 0: return {size.width() - aw, y};
    case 1: return {x, point.y()};
    case 2: return {0, y};
    default: return {x, point.y() - ah};
    }
}

void PopoverContentView::paintEvent(QPaintEvent*)
{
    // The empty name also rules out unknown sides, which arrowOrigin would treat as side 3.
    const QString arrowName = arrowSliceName(_popType);
    if (arrowName.isEmpty())
        return;
    const QPixmap arrow = slice(arrowName);
    const QPixmap frame = slice(QStringLiteral("popover-wnd-bkground"));
    if (arrow.isNull() || frame.isNull())
        return;
    const QSizeF arrowSize = arrow.deviceIndependentSize();
    const QMarginsF corners(arrowSize.width(), arrowSize.height(), arrowSize.width(), arrowSize.height());
    QPainter painter(this);
    // The frame goes first because the arrow is painted over it.
    painter.drawPixmap(QPointF(0, 0), stretchableImageWithSize(frame, size(), corners));
    painter.drawPixmap(arrowOrigin(_popType, _popoverPt, arrowSize, size()), arrow);
}
