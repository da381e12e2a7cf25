// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/EditTimeRevealedBackgroundView.h"

#include "model/skins/SlicesManager.h"

#include <QPainter>

// Stores the colour and schedules a repaint; the paint step then fills the view with it and stops
// there or, while the colour is invalid as a default QColor is, looks the slice up and scales it.
void EditTimeRevealedBackgroundView::setBackgroundColor(const QColor& colour)
{
    _backgroundColor = colour;
    update();
}

void EditTimeRevealedBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (_backgroundColor.isValid()) {
        painter.fillRect(rect(), _backgroundColor);
        return;
    }
    const QPixmap slice = SlicesManager::defaultManager().sliceNamed(QStringLiteral("editTimeReveal_bkgImage"),
                                                                     QStringLiteral("EditImage"));
    painter.drawPixmap(rect(), slice);
}
