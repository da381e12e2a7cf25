// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CustomSparatorView.h"

#include "model/skins/SlicesManager.h"
#include "toolkit/ToolkitDrawing.h"

#include <QPaintEvent>
#include <QPainter>

// Looks the slice up once and keeps the pixmap, so painting needs no lookup, and a slice that was
// missing at construction leaves the view blank for good.
CustomSparatorView::CustomSparatorView(QWidget* parent)
    : QWidget(parent), _sparatorImg(SlicesManager::defaultManager().sliceNamed(QStringLiteral("mainwnd-toolbar"),
                                                                               QStringLiteral("mainform")))
{
}

void CustomSparatorView::paintEvent(QPaintEvent* event)
{
    if (_sparatorImg.isNull())
        return;
    // Only the size of the update is used; its position is dropped.
    const QRectF target = fromBottomLeft(QRectF(QPointF(0, 0), event->rect().size()), height());
    QPainter(this).drawPixmap(target, _sparatorImg, QRectF(_sparatorImg.rect()));
}
