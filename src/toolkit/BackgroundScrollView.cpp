// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/BackgroundScrollView.h"

#include "model/skins/SliceAssistant.h"

#include <QPainter>

// Keeps no picture of its own; each paint has the slice drawn to the widget's current bounds.
void BackgroundScrollView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SliceAssistant::draw9PartImage(painter, rect(), QStringLiteral("backgroundImage"), QStringLiteral("EditImage"));
}
