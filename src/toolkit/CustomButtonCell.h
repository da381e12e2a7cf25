// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/ImageButton.h"

// A picture button that stretches its picture over the whole frame it was last drawn in,
// keeping the picture's edges (insets from its size w x h: top h/2, left w/2 - 2, bottom
// h/2 - 2, right w/2, rounded down). Its title is drawn in the grey level of the application
// setting "ResourceViewItemTitleColor" (white without it).
class CustomButtonCell : public ImageButton {
    Q_OBJECT
public:
    using ImageButton::ImageButton;

    // Draws the whole button into `frame` and remembers the frame.
    void drawWithFrame(QPainter& painter, const QRectF& frame) override;
    // Draws `image` stretched over the frame of the last whole draw, whatever `frame` is.
    void drawImage(QPainter& painter, const QPixmap& image, const QRectF& frame) override;
    QRectF cellFrame() const { return _cellFrame; }

protected:
    QRectF drawTitle(QPainter& painter, const QRectF& frame) override;

private:
    QRectF _cellFrame;
};
