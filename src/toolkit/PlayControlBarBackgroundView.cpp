// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PlayControlBarBackgroundView.h"

#include <QPainter>

// Keeps one picture and repaints from it; a null pixmap stands for no picture, so setting one
// brings the plain fill back.
void PlayControlBarBackgroundView::setBackImage(const QPixmap& image)
{
    _backImage = image;
    update();
}

void PlayControlBarBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (_backImage.isNull())
        painter.fillRect(rect(), QColor(64, 64, 64));
    else
        painter.drawPixmap(QRectF(rect()), _backImage, QRectF(_backImage.rect()));
}
