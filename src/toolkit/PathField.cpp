// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PathField.h"

#include <QPainter>

namespace {

constexpr int kPadding = 6;

}  // namespace

PathField::PathField(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PathField::setPath(const QString& path)
{
    _path = path;
    setToolTip(path);
    update();
}

QRect PathField::textRect() const
{
    return rect().adjusted(kPadding, 0, -kPadding, 0);
}

QString PathField::shownText() const
{
    // Measures against the rectangle paintEvent draws in, so the cut matches the space there is; a
    // path that fits comes back unchanged.
    return fontMetrics().elidedText(_path, Qt::ElideMiddle, textRect().width());
}

QSize PathField::sizeHint() const
{
    return {240, fontMetrics().height() + 8};
}

void PathField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    // Half a pixel in on each side keeps the one-pixel border inside the widget; at full size its
    // right and bottom edges would fall outside and be clipped.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}
