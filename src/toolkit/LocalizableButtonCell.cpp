// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/LocalizableButtonCell.h"

#include <QFontMetricsF>

namespace {

// Measures the line in the same font it draws with: a 16-point line in a frame at y 0 covers 7 to
// 23.
constexpr qreal kTitleTop = 7;

}  // namespace

QRectF LocalizableButtonCell::drawTitle(QPainter& painter, const QRectF& frame)
{
    const QFont font = shownTitleFont();
    const QRectF place(frame.x(), frame.y() + kTitleTop, frame.width(), QFontMetricsF(font).height());
    return drawTitleText(painter, shownTitle(), shownTitleColor(), font, place);
}
