// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/ImageButton.h"

// A picture button of the start-up window whose picture carries a glyph at its left: the
// title is centred in what is right of the glyph.
class StartupButton : public ImageButton {
    Q_OBJECT
public:
    using ImageButton::ImageButton;

    // The width kept for the glyph at the left (0: the title is centred over the whole button).
    void setTitleInset(qreal left);
    qreal titleInset() const { return _titleInset; }

protected:
    QRectF drawTitle(QPainter& painter, const QRectF& frame) override;

private:
    qreal _titleInset = 0;
};
