// SPDX-License-Identifier: GPL-3.0-or-later
// The inspector's edit overlay on its own, on a 544 × 306 view with real presses, moves with
// the button held and releases; positions below are the view's own points (y upwards).

#include "pip_title/PIPEditView.h"
#include "pip_title/PIPEditViewDelegate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace {

// Keeps every report in order instead of just the last one, so the tests can check how many
// reports a gesture makes as well as what they hold.
struct Reports : PIPEditViewDelegate {
    std::vector<QRectF> rects;
    std::vector<QColor> colors;
    std::vector<int> intensities;
    int resets = 0;
    void showPIPRectIsChange(const QRectF& rect) override { rects.push_back(rect); }
    void needResetIntensity() override { ++resets; }
    void getCurrentColor(const QColor& color) override { colors.push_back(color); }
    void needChangeIntensity(int radius) override { intensities.push_back(radius); }
};

// The right edge is at 260, the top at 190 and the middle at (180, 145); the handle positions in
// the tests come from these numbers.
const QRectF kPicture(100, 100, 160, 90);

// Compares within 0.01 because expected widths are written with two decimals: 110 * 160 / 90 is
// 195.555…, written 195.56.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.01);
    EXPECT_NEAR(actual.y(), expected.y(), 0.01);
    EXPECT_NEAR(actual.width(), expected.width(), 0.01);
    EXPECT_NEAR(actual.height(), expected.height(), 0.01);
}

class PIPEditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _view.setDelegate(&_reports);
        // The initial size sets the proportions a resize keeps, here 160 to 90.
        _view.setInitWidth(160);
        _view.setInitHeight(90);
        _view.setDragRect(kPicture);
        _view.show();
        // The mouse helpers need a window that is really on screen, so a test does not start
        // before it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_view));
    }

    // Turns a view point, y upwards, into a widget pixel, y downwards: (260, 145) becomes (260,
    // 161) in the view of 306 rows.
    QPoint widgetPoint(QPointF point) const { return QPoint(qRound(point.x()), _view.height() - qRound(point.y())); }

    // Hovers at `from`, presses, moves to each point with the button held and releases.
    void drag(QPointF from, const std::vector<QPointF>& to)
    {
        // The move before the press lets the view work out which zone the pointer is in, as it
        // does for a real mouse.
        QTest::mouseMove(&_view, widgetPoint(from));
        QTest::mousePress(&_view, Qt::LeftButton, {}, widgetPoint(from));
        for (const QPointF& point : to)
            QTest::mouseMove(&_view, widgetPoint(point));
        // Without any steps this is a plain click, released where it was pressed.
        QTest::mouseRelease(&_view, Qt::LeftButton, {}, widgetPoint(to.empty() ? from : to.back()));
    }

    // A move at a fractional position (QTest's helpers take whole pixels).
    void sendMove(QPointF point, Qt::MouseButtons buttons)
    {
        const QPointF local(point.x(), _view.height() - point.y());
        // A move has no button that caused it, so the buttons held down are given in the separate
        // argument.
        QMouseEvent move(QEvent::MouseMove, local, _view.mapToGlobal(local), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&_view, &move);
    }

    // A preview snapshot: grey with a red square whose view-point centre is (430, 250).
    static QImage snapshot()
    {
        QImage image(544, 306, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(90, 90, 90));
        QPainter painter(&image);
        // The square's centre is 56 rows from the top, which is 306 - 56 = 250 in view points.
        painter.fillRect(QRect(400, 26, 60, 60), Qt::red);
        return image;
    }

    PIPEditView _view{QRect(0, 0, 544, 306)};
    Reports _reports;
};

}  // namespace

// Four points on each side take 8 off both dimensions: 544 becomes 536 and 306 becomes 298.
TEST_F(PIPEditViewTest, StartsWithTheBoundsInsetByFourPoints)
{
    PIPEditView fresh(QRect(0, 0, 544, 306));
    EXPECT_EQ(fresh.dragRect(), QRectF(4, 4, 536, 298));
    EXPECT_TRUE(fresh.isDrawPIPRect());
    EXPECT_FALSE(fresh.isAbsorbColor());
}

// The smallest height is 65, and the width follows from the proportions: 65 * 160 / 90 = 115.56.
// The first step, which would leave a width of 50, is already below that. The left and bottom
// edges stay at 100, and both steps are still reported.
TEST_F(PIPEditViewTest, TheRightHandleDraggedFarLeftStopsAtTheMinimumSize)
{
    drag({260, 145}, {{150, 145}, {20, 145}});
    ASSERT_EQ(_reports.rects.size(), 2u);
    expectRect(_reports.rects.back(), QRectF(100, 100, 115.56, 65));
    expectRect(_view.dragRect(), _reports.rects.back());
}

// Both steps are purely vertical, so each is reported with the rectangle unchanged.
TEST_F(PIPEditViewTest, TheTopLeftHandleFollowsOnlyHorizontalMovement)
{
    drag({100, 190}, {{100, 210}, {100, 240}});
    ASSERT_EQ(_reports.rects.size(), 2u);
    expectRect(_reports.rects.back(), kPicture);
}

// Moving the bottom from 100 to 80 makes the height 110, so the width becomes 110 * 160 / 90 =
// 195.56. The top stays at 190 and the left edge at 100.
TEST_F(PIPEditViewTest, TheBottomHandleDraggedDownKeepsTheTopAndLeftEdges)
{
    drag({180, 100}, {{180, 80}});
    ASSERT_EQ(_reports.rects.size(), 1u);
    expectRect(_reports.rects.back(), QRectF(100, 80, 195.56, 110));
}

// The first step moves by (20, 5). The last one adds (10, 10), measured from (200, 150), although
// the pointer had been at 540 in between.
TEST_F(PIPEditViewTest, TheInsideMovesFreelyAndAStepNearTheEdgeIsIgnored)
{
    drag({180, 145}, {{200, 150}, {540, 150}, {210, 160}});
    // The step to x = 540 lies outside the inner area: nothing changes, and the next step
    // measures from the last position inside.
    ASSERT_EQ(_reports.rects.size(), 2u);
    expectRect(_reports.rects[0], QRectF(120, 105, 160, 90));
    expectRect(_reports.rects[1], QRectF(130, 115, 160, 90));
}

// A handle zone takes distances whose whole part is below 10, on either side of an edge. Near two
// edges at once the corner wins, as at (100, 190), and a point far from all edges, such as (150,
// 130), gives Move.
TEST_F(PIPEditViewTest, HandleZonesReachTenWholePoints)
{
    struct Case {
        QPointF point;
        int type;
    };
    const std::vector<Case> cases = {
        {{90, 145}, PIPEditView::Move},       // 10 points left of the left edge: not below 10
        {{90.1, 145}, PIPEditView::Left},     // 9.9 points: whole distance 9
        {{89.9, 145}, PIPEditView::Outside},  // outside the grown rectangle
        {{100, 190}, PIPEditView::TopLeft},     {{180, 199}, PIPEditView::Top},
        {{268, 198}, PIPEditView::TopRight},    {{265, 145}, PIPEditView::Right},
        {{260, 100}, PIPEditView::BottomRight}, {{175, 95}, PIPEditView::Bottom},
        {{95, 95}, PIPEditView::BottomLeft},    {{150, 130}, PIPEditView::Move},
    };
    // With no button held, a move changes just the cursor type, so the cases do not disturb one
    // another.
    for (const Case& c : cases) {
        sendMove(c.point, Qt::NoButton);
        EXPECT_EQ(_view.cursorType(), c.type) << c.point.x() << ", " << c.point.y();
    }
    // The eyedropper takes the place of both Move and Outside, while the bottom right corner keeps
    // its resize handle.
    _view.setIsAbsorbColor(true);
    sendMove({150, 130}, Qt::NoButton);
    EXPECT_EQ(_view.cursorType(), PIPEditView::Eyedropper);
    sendMove({20, 20}, Qt::NoButton);
    EXPECT_EQ(_view.cursorType(), PIPEditView::Eyedropper);
    sendMove({260, 100}, Qt::NoButton);
    EXPECT_EQ(_view.cursorType(), PIPEditView::BottomRight);
}

// A zero initial size gives no proportions, so the rectangle's own 200 to 100 are used: at the
// smallest height of 65 the width is 130.
TEST_F(PIPEditViewTest, AZeroInitialSizeResizesWithTheRectangleOwnProportions)
{
    _view.setInitWidth(0);
    _view.setInitHeight(0);
    _view.setDragRect(QRectF(100, 100, 200, 100));
    drag({300, 150}, {{20, 150}});
    ASSERT_EQ(_reports.rects.size(), 1u);
    expectRect(_reports.rects.back(), QRectF(100, 100, 130, 65));
}

// In eyedropper mode a press asks for an intensity reset and reports the colour under the pointer.
// A drag then reports its distance from the press as the radius, and the rectangle stays where it
// is.
TEST_F(PIPEditViewTest, TheEyedropperReportsTheColourShownAndTheCircleRadius)
{
    _view.setIsAbsorbColor(true);
    _view.setDragRect(kPicture, snapshot());
    drag({430, 250}, {});
    EXPECT_EQ(_reports.resets, 1);
    ASSERT_EQ(_reports.colors.size(), 1u);
    EXPECT_EQ(_reports.colors.back(), QColor(255, 0, 0));
    EXPECT_TRUE(_reports.rects.empty());

    // The drag covers 150 points but 100 is reported, the upper limit of the radius.
    drag({300, 150}, {{450, 150}});
    ASSERT_FALSE(_reports.intensities.empty());
    EXPECT_EQ(_reports.intensities.back(), 100);

    QTest::mouseMove(&_view, widgetPoint({300, 150}));
    QTest::mousePress(&_view, Qt::LeftButton, {}, widgetPoint({300, 150}));
    // Half a point gives 0, so the distance is truncated; rounding would have given 1.
    sendMove({300.5, 150}, Qt::LeftButton);
    EXPECT_EQ(_reports.intensities.back(), 0);
    QTest::mouseRelease(&_view, Qt::LeftButton, {}, widgetPoint({300, 150}));
    EXPECT_TRUE(_reports.rects.empty());
}

// A press on the corner starts a resize even in eyedropper mode, so no radius is reported. The
// pointer moves straight down by 20, and the width grows with the height.
TEST_F(PIPEditViewTest, TheEyedropperCornerHandleStillResizes)
{
    _view.setIsAbsorbColor(true);
    _view.setDragRect(kPicture, snapshot());
    drag({260, 100}, {{260, 80}});
    ASSERT_EQ(_reports.rects.size(), 1u);
    expectRect(_reports.rects.back(), QRectF(100, 80, 195.56, 110));
    EXPECT_TRUE(_reports.intensities.empty());
}

TEST_F(PIPEditViewTest, TheEyedropperTakesBackItsLastPictureAndFindsNothingWhereNothingIsDrawn)
{
    _view.setIsAbsorbColor(true);
    _view.setDragRect(kPicture, snapshot());
    _view.grab();  // drawn once, so remembered
    // No picture is passed this time, so the colour read below has to come from the one drawn
    // before.
    _view.setDragRect(kPicture);
    drag({430, 250}, {});
    ASSERT_EQ(_reports.colors.size(), 1u);
    EXPECT_EQ(_reports.colors.back(), QColor(255, 0, 0));

    // A second view that was never given a picture. It shares the same report list, which is why
    // the count goes on to 2.
    PIPEditView blank(QRect(0, 0, 544, 306));
    blank.setDelegate(&_reports);
    blank.setIsAbsorbColor(true);
    blank.show();
    // These points are widget pixels, not the view points used by drag().
    QTest::mouseMove(&blank, QPoint(150, 150));
    QTest::mouseClick(&blank, Qt::LeftButton, {}, QPoint(150, 150));
    ASSERT_EQ(_reports.colors.size(), 2u);
    // All four channels are 0: the result is fully transparent, not black.
    EXPECT_EQ(_reports.colors.back(), QColor(0, 0, 0, 0));
}

TEST_F(PIPEditViewTest, ADoubleClickDoesNothing)
{
    _view.setIsAbsorbColor(true);
    _view.setDragRect(kPicture, snapshot());
    // A point on the red square, where an ordinary press would report a colour.
    const QPointF local = widgetPoint({430, 250});
    // The event is sent by itself, because QTest's double click also sends ordinary presses, and
    // those would pick a colour.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, local, _view.mapToGlobal(local), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&_view, &doubleClick);
    EXPECT_EQ(_reports.resets, 0);
    EXPECT_TRUE(_reports.colors.empty());
}
