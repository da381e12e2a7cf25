// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverlayStage.h"

#include "InspectorFixture.h"

#include <gtest/gtest.h>

#include <QTest>

namespace editorstest {

// The plain grey has equal red, green and blue, so it can never count as green in greenNear, and
// tests can compare untouched pixels with exactly (128, 128, 128).
OverlayStage::OverlayStage()
{
    _window.resize(kWidth, kHeight);
    QPalette grey = _window.palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    _window.setPalette(grey);
    _window.setAutoFillBackground(true);
}

void OverlayStage::stage(QWidget* overlay)
{
    ASSERT_TRUE(loadSkinSlices());
    _overlay = overlay;
    // Makes the window the owner of the overlay, which is deleted with it. This comes before
    // show() because a child added to a window already visible would stay hidden until shown
    // itself.
    overlay->setParent(&_window);
    overlay->setGeometry(0, 0, kWidth, kHeight);
    _window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
}

void OverlayStage::hover(QPointF point)
{
    QTest::mouseMove(_overlay, at(point));
}

void OverlayStage::press(QPointF point)
{
    QTest::mousePress(_overlay, Qt::LeftButton, Qt::NoModifier, at(point));
}

void OverlayStage::moveHeld(QPointF point)
{
    // The same call as in hover(). What makes it a move with the button held is the press before
    // it, so press() has to come first.
    QTest::mouseMove(_overlay, at(point));
}

void OverlayStage::release(QPointF point)
{
    QTest::mouseRelease(_overlay, Qt::LeftButton, Qt::NoModifier, at(point));
}

void OverlayStage::drag(QPointF from, QPointF to)
{
    // The pointer arrives before the button goes down, so the overlay can settle its hover zone
    // first.
    hover(from);
    press(from);
    // Quarter steps, the last one exactly at `to`: from x 200 to 240 the pointer stops at 210,
    // 220, 230 and 240.
    for (int step = 1; step <= 4; ++step)
        moveHeld(from + (to - from) * step / 4);
    release(to);
}

QImage OverlayStage::grabbed()
{
    return _window.grab().toImage();
}

bool OverlayStage::greenNear(const QImage& image, QPointF viewPoint)
{
    // The point should lie at least one pixel inside the image, as the neighbours on all sides are
    // read too.
    const QPoint p = at(viewPoint);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = image.pixelColor(p + QPoint(dx, dy));
            // Green has to lead both other channels by more than 60, which grey and black never
            // do, while a smoothed edge of a green handle still can.
            if (c.green() > c.red() + 60 && c.green() > c.blue() + 60)
                return true;
        }
    }
    return false;
}

}  // namespace editorstest
