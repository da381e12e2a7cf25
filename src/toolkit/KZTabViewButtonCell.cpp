// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/KZTabViewButtonCell.h"

#include "model/skins/SlicesManager.h"

#include <QPainter>

// Paints the title bar's background by fetching the slice on each call and stretching it over the
// frame; if the slice is null, nothing is drawn here.
KZTabViewButtonCell::KZTabViewButtonCell(QWidget* parent) : PIPTriangleButtonCell(parent) {}

void KZTabViewButtonCell::drawBackground(QPainter& painter, const QRectF& frame)
{
    const QPixmap bar =
        SlicesManager::defaultManager().sliceNamed(QStringLiteral("pip_table_button"), QStringLiteral("EditImage"));
    if (!bar.isNull())
        painter.drawPixmap(frame, bar, QRectF(bar.rect()));
}
