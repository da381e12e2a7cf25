// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "toolkit/DisableMouseActionImageView.h"
#include "toolkit/DisableMouseActionView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace {

// An area that records the input reaching it.
class Area : public QWidget {
public:
    QList<QEvent::Type> seen;
    QList<Qt::MouseButton> buttons;

protected:
    // QWidget's default double-click handler calls this one, so a double click that got through
    // would be recorded as well.
    void mousePressEvent(QMouseEvent* event) override { record(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { record(event); }
    void mouseMoveEvent(QMouseEvent* event) override { record(event); }
    // Wheel and key events add only their type, so `buttons` lines up with `seen` only while
    // nothing but mouse events arrive.
    void wheelEvent(QWheelEvent* event) override { seen.append(event->type()); }
    void keyPressEvent(QKeyEvent* event) override { seen.append(event->type()); }
    void keyReleaseEvent(QKeyEvent* event) override { seen.append(event->type()); }

private:
    void record(QMouseEvent* event)
    {
        seen.append(event->type());
        buttons.append(event->button());
    }
};

// An area holding a button, covered by an overlay, on screen.
class Covered : public ::testing::Test {
protected:
    // The button is created before the overlay is laid over the area, because later children of a
    // widget are stacked above earlier ones.
    void SetUp() override
    {
        area.resize(240, 120);
        button = new QPushButton("Play", &area);
        button->setGeometry(20, 20, 120, 40);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        overlay.coverArea(&area);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        // A widget has no window handle until its native window exists, so this is read only after
        // show().
        window = area.windowHandle();
    }

    // Members are destroyed in reverse order, so the overlay is gone before the area is. The area
    // deletes the children it still has, and the overlay is a member, not a heap object.
    Area area;
    QPushButton* button = nullptr;
    DisableMouseActionView overlay;
    QWindow* window = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(Covered, ClicksAndHoverDoNotReachTheCoveredButtonUntilTheOverlayIsHidden)
{
    EXPECT_EQ(overlay.geometry(), area.rect());
    const QPoint onButton = button->geometry().center();
    QTest::mouseMove(window, onButton);
    // The events go to the window and not to the button, so Qt looks up the widget under the
    // point. Sent straight to the button they would bypass the overlay.
    QTest::mouseClick(window, Qt::LeftButton, {}, onButton);
    QTest::mouseDClick(window, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->underMouse());
    EXPECT_TRUE(area.seen.isEmpty());
    EXPECT_TRUE(overlay.hasFocus());  // a click gives it the focus

    overlay.hide();
    // The same click at the same point now counts, which shows that it was the overlay that held
    // the earlier ones back.
    QTest::mouseClick(window, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Covered, RightButtonAndWheelGoOnToTheParent)
{
    // (200, 100) lies outside the button, which spans x 20 to 160 and y 20 to 60, so only the
    // overlay is between the pointer and the area.
    QTest::mouseClick(window, Qt::RightButton, {}, QPoint(200, 100));
    EXPECT_EQ(area.seen, (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
    EXPECT_EQ(area.buttons, (QList<Qt::MouseButton>{Qt::RightButton, Qt::RightButton}));
    area.seen.clear();
    toolkittest::wheelDown(overlay, QPoint(60, 40));
    EXPECT_EQ(area.seen, QList<QEvent::Type>{QEvent::Wheel});
}

TEST_F(Covered, KeyPressesStopThereKeyReleasesGoOn)
{
    overlay.setFocus();
    ASSERT_TRUE(overlay.hasFocus());
    // Space would click a QPushButton that had the focus, hence the check on `clicks` too.
    QTest::keyPress(&overlay, Qt::Key_Space);
    QTest::keyRelease(&overlay, Qt::Key_Space);
    EXPECT_EQ(area.seen, QList<QEvent::Type>{QEvent::KeyRelease});
    EXPECT_EQ(clicks, 0);
}

TEST_F(Covered, FollowsTheAreaSize)
{
    area.resize(400, 300);
    EXPECT_EQ(overlay.geometry(), QRect(0, 0, 400, 300));
}

TEST(DisableMouseActionImageView, ClicksStopThereDragsGoOn)
{
    Area parent;
    parent.resize(200, 200);
    auto* image = new DisableMouseActionImageView(&parent);
    QPixmap picture(80, 80);
    picture.fill(Qt::darkCyan);
    image->setPixmap(picture);
    image->setGeometry(10, 10, 80, 80);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QWindow* window = parent.windowHandle();

    QTest::mouseMove(window, QPoint(40, 40));
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(parent.seen.isEmpty());

    // Both points lie on the picture, which covers 10 to 90 each way. The press and the release
    // stop there, so the move between them is the only event the parent records.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(window, QPoint(60, 60));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(parent.seen, QList<QEvent::Type>{QEvent::MouseMove});
}
