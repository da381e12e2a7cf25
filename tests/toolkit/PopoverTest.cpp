// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "toolkit/PopoverContentView.h"
#include "toolkit/TQPopoverWindow.h"
#include "toolkit/TQPopoverWindowDelegate.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A second screen, to the right of and lower than a first one at the origin.
const QRectF kScreen(1600, 100, 1280, 800);
const QSizeF kSize(200, 100);

struct PlacementCase {
    const char* name;
    QRectF anchor;
    int edge;
    int side;
    QPointF topLeft;
    QPointF arrowPoint;  // in the popover's own top-down coordinates
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, PlacesThePopoverOnTheScreenOfItsAnchor)
{
    const PlacementCase& c = GetParam();
    const TQPopoverWindow::Placement placed = TQPopoverWindow::placement(c.anchor, kSize, kScreen, c.edge);
    EXPECT_EQ(placed.side, c.side);
    EXPECT_EQ(placed.frame, QRectF(c.topLeft, kSize));
    EXPECT_EQ(placed.arrowPoint, c.arrowPoint);
}

// Anchors are 20 by 20. The arrow points at the middle of the anchor's facing side unless the
// popover was pushed along the screen's edge, when the arrow moves the other way.
INSTANTIATE_TEST_SUITE_P(
    Sides, PlacementTest,
    ::testing::Values(
        PlacementCase{"LeftWithRoom", {2000, 400, 20, 20}, 0, 0, {1800, 360}, {200, 50}},
        PlacementCase{"LeftWithoutRoomTurnsRight", {1700, 400, 20, 20}, 0, 2, {1720, 360}, {0, 50}},
        PlacementCase{"RightWithRoom", {2000, 400, 20, 20}, 2, 2, {2020, 360}, {0, 50}},
        PlacementCase{"RightWithoutRoomTurnsLeft", {2700, 400, 20, 20}, 2, 0, {2500, 360}, {200, 50}},
        PlacementCase{"BelowWithRoom", {2000, 400, 20, 20}, 1, 1, {1910, 420}, {100, 0}},
        PlacementCase{"BelowWithoutRoomTurnsAbove", {2000, 820, 20, 20}, 1, 3, {1910, 720}, {100, 100}},
        PlacementCase{"AboveWithRoom", {2000, 400, 20, 20}, 3, 3, {1910, 300}, {100, 100}},
        // No room above: the popover hangs 22 points under the screen's top, over its anchor.
        PlacementCase{"AboveNearTheTopHangsUnderTheScreensTop", {2000, 150, 20, 20}, 3, 3, {1910, 122}, {100, 100}},
        PlacementCase{"BelowAtTheLeftEdgeMovesTheArrowLeft", {1610, 400, 20, 20}, 1, 1, {1600, 420}, {20, 0}},
        PlacementCase{"AboveAtTheRightEdgeMovesTheArrowRight", {2850, 400, 20, 20}, 3, 3, {2680, 300}, {180, 100}},
        PlacementCase{"LeftAtTheTopMovesTheArrowUp", {2000, 105, 20, 20}, 0, 0, {1800, 100}, {200, 15}},
        PlacementCase{"RightAtTheBottomMovesTheArrowDown", {2000, 870, 20, 20}, 2, 2, {2020, 800}, {0, 80}},
        // An unknown edge: the popover's bottom-left corner on the anchor's, and no arrow.
        PlacementCase{"UnknownEdge", {2000, 400, 20, 20}, 7, 7, {2000, 320}, {0, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

QImage drawnFrame(int side, const QPointF& arrowPoint, const QSize& size = QSize(200, 100))
{
    toolkittest::loadBundleSkins();
    PopoverContentView view;
    view.resize(size);
    view.setPopType(side);
    view.setPopoverPt(arrowPoint);
    return toolkittest::renderAlone(view);
}

bool opaque(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 128;
}

// The arrow slices are 16 points square, their tip 1.5 points from the slice's edge: the
// tip's pixel row is opaque only in the middle of the arrow.
TEST(PopoverContentView, ArrowOnTheTopPointsUpAtTheAnchorAndTheBottomOneDown)
{
    const QImage top = drawnFrame(1, {100, 0});
    EXPECT_TRUE(opaque(top, 100, 2));
    EXPECT_FALSE(opaque(top, 94, 2));
    EXPECT_FALSE(opaque(top, 100, 97));  // the frame's bottom edge has no arrow
    const QImage bottom = drawnFrame(3, {100, 100});
    EXPECT_TRUE(opaque(bottom, 100, 97));
    EXPECT_FALSE(opaque(bottom, 94, 97));
    EXPECT_FALSE(opaque(bottom, 100, 2));
}

TEST(PopoverContentView, ArrowsOnTheSidesPointOutward)
{
    const QImage right = drawnFrame(0, {200, 50});
    EXPECT_TRUE(opaque(right, 197, 50));
    EXPECT_FALSE(opaque(right, 197, 44));
    EXPECT_FALSE(opaque(right, 2, 50));
    const QImage left = drawnFrame(2, {0, 50});
    EXPECT_TRUE(opaque(left, 2, 50));
    EXPECT_FALSE(opaque(left, 2, 44));
}

// The arrow stays half its width (8 points) from the corners: its tip is no nearer the side
// than 16 points.
TEST(PopoverContentView, ArrowKeepsHalfItsWidthFromTheCorners)
{
    const QImage left = drawnFrame(1, {2, 0});
    EXPECT_TRUE(opaque(left, 16, 2));
    EXPECT_FALSE(opaque(left, 10, 2));
    const QImage right = drawnFrame(3, {199, 100});
    EXPECT_TRUE(opaque(right, 200 - 24 + 8, 97));
    EXPECT_FALSE(opaque(right, 190, 97));
    EXPECT_EQ(PopoverContentView::arrowOrigin(0, {200, 99}, {16, 16}, {200, 100}), QPointF(184, 76));
}

TEST(PopoverContentView, FrameInsideTheMarginAndNothingForAnUnknownSide)
{
    const QImage frame = drawnFrame(1, {100, 0});
    EXPECT_FALSE(opaque(frame, 4, 50));  // the margin outside the frame is clear
    EXPECT_TRUE(opaque(frame, 50, 50));  // the frame's inside is filled
    const QImage none = drawnFrame(4, {100, 0});
    for (int x = 0; x < none.width(); x += 10)
        EXPECT_FALSE(opaque(none, x, 50));
    EXPECT_EQ(PopoverContentView::margin(), QSizeF(16, 16));
}

class RecordingDelegate : public TQPopoverWindowDelegate {
public:
    void wndWillClose(TQPopoverWindow* window) override
    {
        ++calls;
        wasShown = window->isShown();
    }
    int calls = 0;
    bool wasShown = false;
};

// A window with an anchor button, and a popover whose content holds a combo box.
class PopoverWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolkittest::loadBundleSkins();
        owner.setGeometry(100, 100, 400, 300);
        anchor = new QWidget(&owner);
        anchor->setGeometry(150, 120, 40, 20);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        content = new QWidget;
        content->resize(180, 90);
        combo = new QComboBox(content);
        combo->addItems({QStringLiteral("0.5 s"), QStringLiteral("1 s"), QStringLiteral("2 s")});
        popover = std::make_unique<TQPopoverWindow>();
        popover->setContentViewController(content);
        popover->setDelegate(&delegate);
    }
    void TearDown() override
    {
        popover.reset();
        delete content;
    }

    void showPopover(int edge = 3)
    {
        popover->showRelativeToRect(QRectF(anchor->rect()), anchor, edge);
        ASSERT_TRUE(QTest::qWaitForWindowActive(popover.get()));
    }

    QWidget owner;
    QWidget* anchor = nullptr;
    QWidget* content = nullptr;
    QComboBox* combo = nullptr;
    RecordingDelegate delegate;
    std::unique_ptr<TQPopoverWindow> popover;
};

TEST_F(PopoverWindows, ShowsTheContentInsideTheMarginsWithTheArrowOnTheAnchor)
{
    showPopover(3);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->contentSize(), QSizeF(212, 122));
    EXPECT_EQ(content->parentWidget(), popover->backgroundView());
    EXPECT_EQ(content->pos(), QPoint(16, 16));
    const QPoint anchorTop = anchor->mapToGlobal(QPoint(20, 0));
    EXPECT_EQ(popover->geometry(), QRect(anchorTop.x() - 106, anchorTop.y() - 122, 212, 122));
    EXPECT_EQ(popover->backgroundView()->popType(), 3);
    EXPECT_EQ(popover->backgroundView()->popoverPt(), QPointF(106, 122));
}

TEST_F(PopoverWindows, ResizingTheContentKeepsTheArrowOnItsPoint)
{
    for (int edge : {0, 1, 2, 3}) {
        showPopover(edge);
        const QPointF tip = popover->geometry().topLeft() + popover->backgroundView()->popoverPt();
        popover->setContentSize(QSizeF(240, 130));
        EXPECT_EQ(content->size(), QSize(240, 130)) << edge;
        EXPECT_EQ(popover->size(), QSize(272, 162)) << edge;
        EXPECT_EQ(popover->geometry().topLeft() + popover->backgroundView()->popoverPt(), tip) << edge;
        popover->setContentSize(QSizeF(180, 90));
        popover->closePopoverWindow();
    }
}

TEST_F(PopoverWindows, ActivatingAnotherWindowClosesItAndTellsTheDelegate)
{
    showPopover();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    QTRY_VERIFY(!popover->isShown());
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_TRUE(delegate.wasShown);  // told before it closed
}

TEST_F(PopoverWindows, PopUpsInsideItLeaveItOpen)
{
    showPopover();
    combo->showPopup();
    QTest::qWait(50);
    EXPECT_TRUE(popover->isShown());
    combo->hidePopup();
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(popover->geometry().center());
    QTest::qWait(50);
    EXPECT_TRUE(popover->isShown());
    menu.close();
    EXPECT_EQ(delegate.calls, 0);
}

TEST_F(PopoverWindows, AMenuBarMenuClosesIt)
{
    QMainWindow mainWindow;
    QMenu* edit = mainWindow.menuBar()->addMenu(QStringLiteral("Edit"));
    edit->addAction(QStringLiteral("Undo"));
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    showPopover();
    edit->popup(popover->geometry().center());
    QTRY_VERIFY(!popover->isShown());
    edit->close();
}

TEST_F(PopoverWindows, MinimisingAWindowClosesIt)
{
    showPopover();
    owner.showMinimized();
    QTRY_VERIFY(!popover->isShown());
}

TEST_F(PopoverWindows, AVisibleColourDialogKeepsItOpen)
{
    showPopover();
    QColorDialog dialog;
    popover->watchColorDialog(&dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::qWait(20);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(delegate.calls, 0);

    // Closing the dialog gives the popover the active status back, and for 0.2 s nothing
    // closes it.
    dialog.close();
    EXPECT_FALSE(popover->isNeedCloseWindow());
    QTRY_VERIFY(popover->isActiveWindow());
    QTRY_VERIFY_WITH_TIMEOUT(popover->isNeedCloseWindow(), 1000);
    EXPECT_TRUE(popover->isShown());
}

TEST_F(PopoverWindows, ClosingItClosesTheColourDialogWithoutTellingTheDelegate)
{
    showPopover();
    QColorDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    popover->closePopoverWindow();
    EXPECT_FALSE(popover->isShown());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(delegate.calls, 0);
}

TEST_F(PopoverWindows, APressInsideMakesItActiveAgain)
{
    showPopover();
    QColorDialog dialog;  // keeps the popover open while it is active
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(popover->windowHandle(), Qt::LeftButton, {}, QPoint(60, 60));
    QTRY_VERIFY(popover->isActiveWindow());
}

}  // namespace
