// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/BackImageView.h"

#include "toolkit/SettingColors.h"

#include <QPainter>

// Fills every pixel itself and never calls QLabel's painting, so label text is not drawn either.
void BackImageView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), settingColor(QStringLiteral("PIPBackImageViewColor"), QColor(64, 64, 64)));
}
