// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CustomBackView.h"

#include <QLinearGradient>
#include <QPainter>

// Fills the whole widget with a vertical gradient that ends at the current height, so its stops
// move with a resize.
void CustomBackView::paintEvent(QPaintEvent*)
{
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, Qt::white);
    gradient.setColorAt(0.59, QColor::fromRgbF(0.75, 0.75, 0.75));
    gradient.setColorAt(1.0, QColor::fromRgbF(0.5, 0.5, 0.5));
    QPainter(this).fillRect(rect(), gradient);
}
