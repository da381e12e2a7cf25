// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/FullScreenControlView.h"

#include "player/PlayerSlices.h"

#include <QPainter>

// Paints one picture stretched over the widget, asking for a repaint whenever that picture is
// replaced.
FullScreenControlView::FullScreenControlView(QWidget* parent) : QWidget(parent) {}

void FullScreenControlView::setBackImage(const QPixmap& image)
{
    _backImage = image;
    update();
}

void FullScreenControlView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Chosen anew at each paint, so setting a null picture brings the slice back.
    const QPixmap back =
        _backImage.isNull() ? PlayerSlices::slice(*this, QStringLiteral("player_controlbar_background")) : _backImage;
    PlayerSlices::drawStretched(painter, back, rect());
}
