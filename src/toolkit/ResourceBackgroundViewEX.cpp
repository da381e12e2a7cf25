// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ResourceBackgroundViewEX.h"

#include <QPainter>

// Stores a valid colour without requesting a repaint and fills the whole widget with it when
// painted.
void ResourceBackgroundViewEX::setDrawColor(const QColor& color)
{
    if (color.isValid())
        _color = color;
}

void ResourceBackgroundViewEX::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), _color);
}
