// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/SliderKnob.h"

#include <QPainter>

// Paints a knob over its whole rectangle and leaves the mouse to the widget beneath it.
SliderKnob::SliderKnob(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SliderKnob::setImage(const QPixmap& image)
{
    _image = image;
    update();
}

void SliderKnob::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!_image.isNull()) {
        // The source rectangle counts the picture's own pixels, not points, so a high-density
        // picture is still drawn whole.
        painter.drawPixmap(QRectF(rect()), _image, QRectF(_image.rect()));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.0471f, 0.2627f, 0.1412f, 1.0f));
    painter.drawEllipse(QRectF(rect()));
}
