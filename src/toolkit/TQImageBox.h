// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QPixmap>

#include <array>

// A box drawn from nine bundle pictures shared by every box ("BoxTopLeftCorner",
// "BoxTopEdgeFill", "BoxTopRightCorner", "BoxLeftEdgeFill", "BoxCenterFill",
// "BoxRightEdgeFill", "BoxBottomLeftCorner", "BoxBottomEdgeFill", "BoxBottomRightCorner"):
// corners at their own size, edges and centre stretched between them. The pieces are
// composed "source out" on a layer of their own, which is then laid over the box's
// background. No title or frame of its own is drawn; a missing picture leaves its piece
// empty.
class TQImageBox : public QFrame {
    Q_OBJECT
public:
    explicit TQImageBox(QWidget* parent = nullptr);

    // The nine pictures in the order of their names above (loaded on first use).
    static const std::array<QPixmap, 9>& pieces();

protected:
    void paintEvent(QPaintEvent* event) override;
};
