// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace editorstest {

// A grey 400 × 300 window with an overlay laid over all of it, driven with real mouse events
// at points given in the overlay's own coordinates (y upwards).
class OverlayStage {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    OverlayStage();

    // Puts `overlay` over the whole window, shows it and waits until it is active.
    void stage(QWidget* overlay);
    QWidget& window() { return _window; }

    static QPoint at(QPointF viewPoint) { return QPointF(viewPoint.x(), kHeight - viewPoint.y()).toPoint(); }
    // The pointer moved there with no button held.
    void hover(QPointF point);
    void press(QPointF point);
    // The pointer moved there with the button held.
    void moveHeld(QPointF point);
    void release(QPointF point);
    // Presses at `from`, moves in a few steps to `to` with the button held, releases there.
    void drag(QPointF from, QPointF to);

    // The window as drawn; and whether its pixel at a view point (or one of its neighbours, for
    // lines drawn smoothed) is clearly green.
    QImage grabbed();
    static bool greenNear(const QImage& image, QPointF viewPoint);

private:
    QWidget _window;
    QWidget* _overlay = nullptr;
};

}  // namespace editorstest
