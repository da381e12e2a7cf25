// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StartupButton.h"

void StartupButton::setTitleInset(qreal left)
{
    _titleInset = left;
    update();
}

QRectF StartupButton::drawTitle(QPainter& painter, const QRectF& frame)
{
    // Only the left edge moves: an inset of 40 leaves 160 of a 200 wide frame.
    return ImageButton::drawTitle(painter, frame.adjusted(_titleInset, 0, 0, 0));
}
