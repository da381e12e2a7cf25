// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/SeekTimePositionView.h"

#include "model/skins/SliceAssistant.h"
#include "timeline/TimelineSlices.h"

#include <QPainter>

// Paints the playhead line by handing the widget's whole rectangle to the three-part image
// drawing, so the line fills whatever size the view is given.
SeekTimePositionView::SeekTimePositionView(QWidget* parent) : QWidget(parent) {}

void SeekTimePositionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SliceAssistant::draw3PartImage(painter, rect(), QStringLiteral("timeline_position"),
                                   TimelineSlices::configuration());
}
