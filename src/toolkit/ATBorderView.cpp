// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ATBorderView.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <QtDebug>

#include <cmath>

namespace {

// Draws the bubble afresh from the widget's present size at each paint. The height set here is
// taken off the bottom for the tip, so a widget 100 tall has a box 85 tall.
constexpr qreal kTipHeight = 15;

}  // namespace

void ATBorderView::paintEvent(QPaintEvent*)
{
    const qreal boxBottom = height() - kTipHeight;
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0, 0, width(), boxBottom), 10, 10);
    // Rounded down to a whole pixel: a width of 101 gives 35.5, hence 35.
    const qreal tipLeft = std::floor(width() / 2.0 - 15);
    QPainterPath tip;
    tip.moveTo(tipLeft, boxBottom);
    tip.lineTo(tipLeft + 15, height());
    tip.lineTo(tipLeft + 30, boxBottom);
    tip.closeSubpath();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Joined into one outline, so antialiasing leaves no faint seam where box and tip meet.
    painter.fillPath(bubble.united(tip), Qt::black);
}

void ATBorderView::wheelEvent(QWheelEvent* event)
{
    qInfo() << "wheel over the bubble panel:" << event;
    event->accept();
}
