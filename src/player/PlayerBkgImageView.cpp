// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerBkgImageView.h"

#include "model/core/GlobalData.h"

#include <QBrush>
#include <QPainter>

// Fills its whole rectangle with one brush that is looked up in the shared settings on every
// paint, so a changed setting shows at the next repaint.
PlayerBkgImageView::PlayerBkgImageView(QWidget* parent) : QWidget(parent) {}

void PlayerBkgImageView::paintEvent(QPaintEvent*)
{
    const QVariant setting = g_dicAppSetting.value(QStringLiteral("PlayerScrollerCornerColor"));
    QBrush fill(QColor(50, 50, 50));
    // The stored type must match exactly: a colour kept as a string is not converted, and the grey
    // stays.
    if (setting.metaType() == QMetaType::fromType<QColor>())
        fill = QBrush(setting.value<QColor>());
    else if (setting.metaType() == QMetaType::fromType<QBrush>())
        fill = setting.value<QBrush>();
    QPainter(this).fillRect(rect(), fill);
}
