// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/LineSeprateView.h"

#include "model/skins/SliceDrawing.h"
#include "timeline/TimelineSlices.h"

#include <QPaintEvent>
#include <QPainter>

// Draws one named slice in three parts across the widget; setSliceName stores just the name and
// asks for a repaint, so each paint looks the picture up afresh, and a null picture draws nothing.
LineSeprateView::LineSeprateView(QWidget* parent) : QWidget(parent) {}

void LineSeprateView::setSliceName(const QString& name)
{
    _sliceName = name;
    update();
}

void LineSeprateView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPixmap picture = TimelineSlices::slice(painter, _sliceName);
    if (!picture.isNull())
        drawImage3PartInVisibleRectOfViewBounds(painter, picture, event->rect(), rect(), true);
}
