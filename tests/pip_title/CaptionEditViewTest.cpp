// SPDX-License-Identifier: GPL-3.0-or-later
// The title line overlay on its own: the half-out limit of a drag per axis, and its reports.

#include "pip_title/CaptionEditView.h"
#include "pip_title/CaptionEditViewDelegate.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Checks one overlay on a plain parent widget, without a player or a title clip. The fixture sends
// it mouse events, the overlay moves itself and tells its delegate, and Reports keeps what it was
// told. The tests then compare the final position and the recorded steps with limits worked out
// from the sizes of the surface and the overlay.
struct Reports : CaptionEditViewDelegate {
    int selected = 0;
    std::vector<QRect> steps;
    void didSeletedCaptionEditView(CaptionEditView*) override { ++selected; }
    // Copies the geometry at the time of the report, so the path of a drag can be checked and not
    // just its end.
    void changeCaptionEditViewPosition(CaptionEditView* view) override { steps.push_back(view->geometry()); }
};

class CaptionEditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _surface.resize(544, 306);
        // The surface is the parent and deletes the overlay.
        _view = new CaptionEditView(&_surface);
        _view->setDelegate(&_reports);
        // The tests' numbers rest on this: half the width is 50, half the height 20, and x starts
        // at 0.
        _view->setGeometry(0, 100, 100, 40);
        QImage image(100, 40, QImage::Format_RGBA8888);
        image.fill(Qt::white);
        _view->setCaptionImage(image);
        _surface.show();
    }

    // Presses in the overlay, moves by each step (surface points) and releases.
    void drag(const std::vector<QPoint>& steps)
    {
        QPoint pointer = _view->geometry().center();
        QTest::mousePress(_view, Qt::LeftButton, {}, _view->mapFrom(&_surface, pointer));
        for (const QPoint& step : steps) {
            pointer += step;
            // Mapped again for each step, since the overlay may have moved under the pointer.
            QTest::mouseMove(_view, _view->mapFrom(&_surface, pointer));
        }
        QTest::mouseRelease(_view, Qt::LeftButton, {}, _view->mapFrom(&_surface, pointer));
    }

    QWidget _surface;
    CaptionEditView* _view = nullptr;
    Reports _reports;
};

}  // namespace

TEST_F(CaptionEditViewTest, AHundredWideOverlayStopsAboveMinusFiftyWhileTheOtherAxisFollows)
{
    std::vector<QPoint> left(8, QPoint(-7, 3));
    drag(left);
    ASSERT_EQ(_reports.steps.size(), 8u);
    std::vector<int> xs;
    for (const QRect& step : _reports.steps)
        xs.push_back(step.x());
    // -7, -14, ... -49 are taken; -56 is not, so x stays at -49.
    EXPECT_EQ(xs, (std::vector<int>{-7, -14, -21, -28, -35, -42, -49, -49}));
    EXPECT_EQ(_view->y(), 100 + 8 * 3);

    // Back to the right it follows again.
    drag({QPoint(20, 0)});
    // A new press starts at the overlay's present centre, so the refused 7 points are not owed:
    // -49 + 20 = -29.
    EXPECT_EQ(_view->x(), -29);
}

TEST_F(CaptionEditViewTest, ThePointerAskingForExactlyMinusHalfIsRefused)
{
    // The refused drag leaves x at 0, so the next one starts from there and shows that a single
    // point less is accepted.
    drag({QPoint(-50, 0)});
    EXPECT_EQ(_view->x(), 0);
    drag({QPoint(-49, 0)});
    EXPECT_EQ(_view->x(), -49);
}

TEST_F(CaptionEditViewTest, TheBottomAndRightLimitsAreStrictToo)
{
    _view->move(400, 200);
    // Right: x must stay below 544 - 50 = 494; bottom: y below 306 - 20 = 286.
    drag({QPoint(94, 86)});
    // 400 + 94 = 494 and 200 + 86 = 286 hit both limits exactly, so neither axis moves; one point
    // less on each is taken in full.
    EXPECT_EQ(_view->pos(), QPoint(400, 200));
    drag({QPoint(93, 85)});
    EXPECT_EQ(_view->pos(), QPoint(493, 285));
}

TEST_F(CaptionEditViewTest, APressSelectsAndReportsOnceWithoutMoving)
{
    QTest::mouseClick(_view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(_view->isSeleted());
    EXPECT_EQ(_reports.selected, 1);
    // A click has no move between press and release, so no position is reported.
    EXPECT_TRUE(_reports.steps.empty());
}

TEST_F(CaptionEditViewTest, MovesWithoutAButtonAreNoDrag)
{
    QTest::mouseMove(_view, QPoint(30, 10));
    EXPECT_TRUE(_reports.steps.empty());
    EXPECT_EQ(_view->pos(), QPoint(0, 100));
}

TEST_F(CaptionEditViewTest, TheImageIsDrawnAtItsOwnSize)
{
    QImage image(100, 40, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    // One marked pixel is enough: scaling or shifting the image would take the green away from
    // (50, 20).
    image.setPixelColor(50, 20, Qt::green);
    _view->setCaptionImage(image);
    _view->setCaptionImage(QImage());  // ignored
    EXPECT_EQ(_view->grab().toImage().pixelColor(50, 20), QColor(Qt::green));
}
