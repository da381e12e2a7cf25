// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/GenEditBox.h"

#include "toolkit/SettingColors.h"

#include <QPainter>

// Looks up the border colour once, at construction, and outlines the widget with it at each paint.
GenEditBox::GenEditBox(QWidget* parent)
    : QWidget(parent), _borderColor(settingRgbColor(QStringLiteral("GenEditBoxBorderColors")))
{
}

void GenEditBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(_borderColor);
    // A one-pixel outline extends one pixel beyond the rectangle's size: a 100 by 50 box needs 99
    // by 49 to keep its right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
