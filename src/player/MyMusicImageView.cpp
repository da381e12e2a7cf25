// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/MyMusicImageView.h"

#include "player/PlayerSlices.h"
#include "toolkit/BundleImage.h"

#include <QPainter>

#include <algorithm>

// Paints a black widget with a cover image in a centred square, whose place getImageRect() works
// out afresh from the current size at each paint.
MyMusicImageView::MyMusicImageView(QWidget* parent) : QWidget(parent) {}

QRectF MyMusicImageView::getImageRect() const
{
    const double w = width();
    const double h = height();
    // A view 200 by 100 keeps side 130, so its top lies at -15; one 100 by 300 gets side 100, at y
    // 100.
    const double side = w >= kCoverSide && h != 0 ? kCoverSide : std::max(0.0, std::min(w, h));
    return QRectF((w - side) * 0.5, (h - side) * 0.5, side, side);
}

void MyMusicImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PlayerSlices::drawStretched(painter, BundleImage::imageNamed(QStringLiteral("AudioCover"), devicePixelRatio()),
                                getImageRect());
}
