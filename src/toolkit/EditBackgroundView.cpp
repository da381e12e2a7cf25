// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/EditBackgroundView.h"

#include "toolkit/SettingColors.h"

#include <QPainter>

void EditBackgroundView::paintEvent(QPaintEvent*)
{
    const QColor fill = settingColor(QStringLiteral("EditBackgroundColor"), QColor(64, 64, 64));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), 5, 5);
    // All but the bottom 10 points again with square corners: only the bottom ones stay round.
    painter.drawRect(QRectF(0, 0, width(), height() - 10));
}
