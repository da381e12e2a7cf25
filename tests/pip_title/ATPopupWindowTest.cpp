// SPDX-License-Identifier: GPL-3.0-or-later
// The pop-up help window's effect: the enlarged window during it, its own frame and focus
// afterwards, a restart, and the picture's transform.

#include "pip_title/ATPopupWindow.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Shows a window with two line edits and puts the focus on the second. A window that merely
// focused its first field after the effect would so be told apart from one that gives the focus
// back.
class ATPopupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(new QLineEdit);
        _second = new QLineEdit;
        layout->addWidget(_second);
        _window.setContentView(content);
        _window.setGeometry(kFrame);
        _window.show();
        // A failed ASSERT in SetUp keeps the test's body from running, so no test works on a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_window));
        _second->setFocus();
    }

    static constexpr QRect kFrame{300, 200, 200, 100};
    ATPopupWindow _window;
    QLineEdit* _second = nullptr;
};

}  // namespace

TEST_F(ATPopupWindowTest, DuringTheEffectTheWindowIsTwiceItsSizeAboutItsCentre)
{
    _window.popup();
    ASSERT_TRUE(_window.isAnimating());
    // Doubling 200 by 100 adds 100 on the left and right and 50 above and below, so (300, 200)
    // moves to (200, 150).
    EXPECT_EQ(_window.geometry(), QRect(200, 150, 400, 200));
    EXPECT_EQ(_window.geometry().center(), kFrame.center());
    EXPECT_FALSE(_window.contentView()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!_window.isAnimating(), 3000);
    EXPECT_EQ(_window.geometry(), kFrame);
    EXPECT_TRUE(_window.contentView()->isVisible());
    EXPECT_EQ(_window.focusWidget(), _second);
}

TEST_F(ATPopupWindowTest, ASecondPopupDuringTheEffectStartsAgainFromTheOwnFrame)
{
    _window.popup();
    QTest::qWait(150);
    ASSERT_TRUE(_window.isAnimating());
    _window.popup();
    ASSERT_TRUE(_window.isAnimating());
    // Had the second effect started from the enlarged frame, this would be 800 by 400 at (0, 50).
    EXPECT_EQ(_window.geometry(), QRect(200, 150, 400, 200));
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(!_window.isAnimating(), 3000);
    EXPECT_GE(clock.elapsed(), 350);  // the whole effect again, not the rest of the first
    EXPECT_EQ(_window.geometry(), kFrame);
    EXPECT_EQ(_window.focusWidget(), _second);
}

TEST(ATPopupWindowTransform, IsTheIdentityAtOneAndKeepsTheTopEdgeOtherwise)
{
    const qreal width = 200, height = 100;
    EXPECT_TRUE(ATPopupWindow::transformForScale(1, height).isIdentity());
    for (qreal scale : {0.01, 0.8, 1.25, 2.0}) {
        // The origin is the middle of the picture, so its top edge lies at -50 for a height of
        // 100.
        const QTransform transform = ATPopupWindow::transformForScale(scale, height);
        const QPointF top = transform.map(QPointF(0, -height / 2));
        EXPECT_NEAR(top.x(), 0, 1e-9) << scale;
        EXPECT_NEAR(top.y(), -height / 2, 1e-9) << scale;
        // At scale 2 the corner (100, 50) goes to (200, 150): the width grows to both sides, the
        // height downwards from the fixed top edge.
        const QPointF corner = transform.map(QPointF(width / 2, height / 2));
        EXPECT_NEAR(corner.x(), scale * width / 2, 1e-9) << scale;
        EXPECT_NEAR(corner.y(), -height / 2 + scale * height, 1e-9) << scale;
    }
}
