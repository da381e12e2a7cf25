// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ResourceBackgroundView.h"

#include "model/skins/SliceAssistant.h"

#include <QPainter>

// Holds a slice name, a set name and a draw type and hands them to SliceAssistant at each paint.
// The setters just store and request a repaint, so their order does not matter.
ResourceBackgroundView::ResourceBackgroundView(QWidget* parent) : QWidget(parent) {}

void ResourceBackgroundView::setSliceName(const QString& sliceName)
{
    _sliceName = sliceName;
    update();
}

void ResourceBackgroundView::setImageName(const QString& imageName)
{
    _imageName = imageName;
    update();
}

void ResourceBackgroundView::setDrawType(int drawType)
{
    _drawType = drawType;
    update();
}

void ResourceBackgroundView::paintEvent(QPaintEvent*)
{
    // Only the slice name is checked; an empty set name is passed on as it is.
    if (_sliceName.isEmpty())
        return;
    QPainter painter(this);
    if (_drawType == 0)
        SliceAssistant::draw9PartImage(painter, rect(), _sliceName, _imageName);
    else if (_drawType == 1 || _drawType == 2)
        SliceAssistant::draw3PartImage(painter, rect(), _sliceName, _imageName);
}
