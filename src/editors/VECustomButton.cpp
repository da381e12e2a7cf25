// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/VECustomButton.h"

#include <QPainter>
#include <QPainterPath>

VECustomButton::VECustomButton(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

QRectF VECustomButton::boxRect() const
{
    // The half-point inset puts the one-point outline on pixel centres. At the hinted height of
    // 16, the box runs from 1.5 to 14.5 down and 0.5 to 13.5 across.
    return QRectF(0.5, (height() - kBoxSize) / 2.0 + 0.5, kBoxSize - 1, kBoxSize - 1);
}

bool VECustomButton::hitButton(const QPoint& position) const
{
    // Clicks count only on the box and two points around it, so a widget stretched by its layout
    // does not toggle from the empty part.
    return boxRect().adjusted(-2, -2, 2, 2).contains(position);
}

void VECustomButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    // A press fills the box at once, but the tick waits for the checked state.
    const bool on = isChecked() || isDown();
    painter.setPen(QPen(on ? QColor(0x3B, 0x8E, 0xEA) : QColor(0x9A, 0xA0, 0xA9), 1));
    painter.setBrush(on ? QColor(0x3B, 0x8E, 0xEA) : QColor(0x34, 0x39, 0x42));
    painter.drawRoundedRect(box, 3, 3);
    if (!isChecked())
        return;
    QPainterPath tick;
    tick.moveTo(box.left() + 3, box.center().y());
    tick.lineTo(box.left() + 5.5, box.bottom() - 3.5);
    tick.lineTo(box.right() - 3, box.top() + 3.5);
    painter.setPen(QPen(Qt::white, 1.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}
