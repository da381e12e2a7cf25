// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/MarkTrackView.h"

#include "timeline/YFlip.h"

#include <QPainter>

MarkTrackView::MarkTrackView(QWidget* parent) : QWidget(parent) {}

void MarkTrackView::setImage(const QPixmap& image)
{
    _image = image;
    update();
}

void MarkTrackView::paintEvent(QPaintEvent*)
{
    if (_image.isNull())
        return;
    const QSize size = _image.deviceIndependentSize().toSize();
    // Centred, the offsets truncated toward zero (an image larger than the box is clipped).
    const int x = static_cast<int>((width() - size.width()) * 0.5);
    const int y = static_cast<int>((height() - size.height()) * 0.5);
    QPainter painter(this);
    painter.drawPixmap(YFlip::rect(QRect(QPoint(x, y), size), height()), _image);
}
