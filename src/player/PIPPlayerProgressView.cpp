// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PIPPlayerProgressView.h"

#include "platform/Bundle.h"
#include "player/PlayerSlices.h"

// Paints a stretched picture beneath the base class's own background drawing and gives the slider
// a localized accessible name.
PIPPlayerProgressView::PIPPlayerProgressView(QWidget* parent) : PlayerProgressView(parent)
{
    setAccessibleName(platform::LocalizedString(QStringLiteral("Playback Position")));
}

void PIPPlayerProgressView::setBackImage(const QPixmap& image)
{
    _bkImage = image;
    update();
}

void PIPPlayerProgressView::drawPlayerProgressBackground(QPainter& painter)
{
    // Chosen anew at each paint, so setting a null pixmap brings the slice back.
    const QPixmap back =
        _bkImage.isNull() ? PlayerSlices::slice(*this, QStringLiteral("player_controlbar_background")) : _bkImage;
    PlayerSlices::drawStretched(painter, back, rect());
    // Comes last, as the picture fills the whole view and would cover it.
    PlayerProgressView::drawPlayerProgressBackground(painter);
}
