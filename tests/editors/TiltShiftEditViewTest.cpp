// SPDX-License-Identifier: GPL-3.0-or-later
// The tilt-shift overlay on a 400 × 300 picture: the band, its handles and ring as drawn, the
// hover zones, moves in whole percents kept on the picture, stretches between 44 points and the
// width, turns by the ring, and the record reported at the release.

#include "OverlayStage.h"

#include "editors/TiltShiftEditView.h"
#include "editors/TiltShiftEditViewDatasource.h"
#include "editors/TiltShiftEditViewDelegate.h"

#include <gtest/gtest.h>

#include <QtMath>

#include <cmath>
#include <numbers>

namespace {

using editorstest::OverlayStage;

// The tests drive the tilt-shift overlay with a pointer and check its drawing, its hover zones and
// the records it reports. One fake serves as data source and delegate: the view reads the record
// from it, and each report is both logged and written back, so a later drag in the same test
// starts from the result of the one before. Points on the stage count y upwards, while the
// record's vertical centre is a percentage counted from the top. Band widths are percentages of
// the view's width.
class FakeTiltShift : public TiltShiftEditViewDatasource, public TiltShiftEditViewDelegate {
public:
    bool tiltShiftEditViewTiltEnable(TiltShiftEditView*) const override { return enabled; }
    tagTiltShiftStruct tiltShiftEditViewTiltInfo(TiltShiftEditView*) const override { return record; }
    void tiltShiftEditViewTiltShiftInfoChanged(TiltShiftEditView*, const tagTiltShiftStruct& info) override
    {
        reports.append(info);
        record = info;
    }

    bool enabled = true;
    tagTiltShiftStruct record{50, 50, 30, 0, 0};  // centre (200, 150), 120 wide, horizontal
    QList<tagTiltShiftStruct> reports;
};

class TiltShiftEditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The view gets both roles from the same object before it is staged, so its first drawing
        // already has a record to show.
        view = new TiltShiftEditView;
        view->setDataSource(&band);
        view->setDelegate(&band);
        stage.stage(view);
    }

    void show(const tagTiltShiftStruct& record)
    {
        // The record is replaced without a report, then the view is told to repaint, since it
        // learns of the new values only by asking its data source.
        band.record = record;
        view->update();
    }

    tagTiltShiftStruct lastReport() const
    {
        // No valid record holds negative values, so a missing report fails the comparison instead
        // of reading the last element of an empty list.
        return band.reports.isEmpty() ? tagTiltShiftStruct{-1, -1, -1, -1, -1} : band.reports.last();
    }

    // Declared before the stage, the fake is destroyed after it and stays valid while the stage is
    // taken down.
    FakeTiltShift band;
    OverlayStage stage;
    TiltShiftEditView* view = nullptr;
};

constexpr QPointF kCentre(200, 150);

// The difference of two angles brought into (−π, π].
double turnBetween(double from, double to)
{
    // The remainder picks the nearest equivalent angle: from 3.1 to -3.1 the plain difference is
    // -6.2, and adding a full turn gives about 0.08, the small step really made.
    return std::remainder(to - from, 2 * std::numbers::pi);
}

}  // namespace

TEST_F(TiltShiftEditViewTest, AHorizontalBandHasItsEdgesAndHandlesAboveAndBelowTheRing)
{
    const QImage image = stage.grabbed();
    const TiltShiftEditView::Band drawn = view->band();
    EXPECT_EQ(drawn.centerPt, kCentre);
    EXPECT_EQ(drawn.distance, 120);
    // These columns keep clear of the handles and the ring around x = 200. Half of the 120 points
    // lies on either side of 150, which puts the edges at 210 and 90.
    for (double x : {10.0, 120.0, 390.0}) {
        EXPECT_TRUE(OverlayStage::greenNear(image, {x, 210})) << x;
        EXPECT_TRUE(OverlayStage::greenNear(image, {x, 90})) << x;
        EXPECT_FALSE(OverlayStage::greenNear(image, {x, 150})) << x;
        EXPECT_FALSE(OverlayStage::greenNear(image, {x, 195})) << x;
    }
    EXPECT_TRUE(OverlayStage::greenNear(image, {200, 213}));  // the handles stand out of the edges
    EXPECT_TRUE(OverlayStage::greenNear(image, {200, 87}));
    EXPECT_FALSE(OverlayStage::greenNear(image, {120, 213}));
    EXPECT_TRUE(OverlayStage::greenNear(image, {200, 170}));  // the ring
    EXPECT_TRUE(OverlayStage::greenNear(image, {180, 150}));
    EXPECT_TRUE(OverlayStage::greenNear(image, {210, 150}));  // the cross
    EXPECT_TRUE(OverlayStage::greenNear(image, {200, 140}));
    // This point is inside the ring, about 14 points from the centre against a radius of 20, but
    // between the arms of the cross.
    EXPECT_FALSE(OverlayStage::greenNear(image, {210, 160}));
}

TEST_F(TiltShiftEditViewTest, ABandNarrowerThanTheRingHidesItYetItStillTurnsTheBand)
{
    // 9 percent of 400 is 36 points, less than the ring's diameter of 40, so the edges run at 168
    // and 132, inside the ring.
    show({50, 50, 9, 0, 0});
    const QImage image = stage.grabbed();
    EXPECT_EQ(view->band().distance, 36);
    EXPECT_TRUE(OverlayStage::greenNear(image, {10, 168}));
    EXPECT_FALSE(OverlayStage::greenNear(image, {180, 150}));
    EXPECT_FALSE(OverlayStage::greenNear(image, {210, 150}));
    stage.hover({220, 150});
    EXPECT_EQ(view->dragType(), TiltShiftEditView::DragRotate);
    EXPECT_NE(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(TiltShiftEditViewTest, HoverZonesLieBetweenTheEdgesOnBothSidesOfTheCentre)
{
    // At angle 0 the edges lie at y = 210 and 90; at 90 they lie at x = 140 and 260, the first
    // edge on the left. A point 12 beyond an edge still moves the band, one 30 beyond does
    // nothing. At 45 degrees, (271, 79) is offset by (71, -71), about 100 points across the band
    // against a half width of 60.
    const struct {
        tagTiltShiftStruct record;
        QPointF at;
        int zone;
    } cases[] = {
        {{50, 50, 30, 0, 0}, {200, 212}, TiltShiftEditView::DragFirstEdge},
        {{50, 50, 30, 0, 0}, {190, 80}, TiltShiftEditView::DragSecondEdge},
        {{50, 50, 30, 0, 0}, {200, 171}, TiltShiftEditView::DragRotate},
        {{50, 50, 30, 0, 0}, kCentre, TiltShiftEditView::DragMove},
        {{50, 50, 30, 0, 0}, {10, 200}, TiltShiftEditView::DragMove},
        {{50, 50, 30, 0, 0}, {390, 100}, TiltShiftEditView::DragMove},
        {{50, 50, 30, 0, 0}, {10, 222}, TiltShiftEditView::DragMove},  // within a handle's reach
        {{50, 50, 30, 0, 0}, {10, 240}, TiltShiftEditView::DragNone},
        {{50, 50, 30, 0, 0}, {390, 240}, TiltShiftEditView::DragNone},
        {{50, 50, 30, 0, 0}, {10, 60}, TiltShiftEditView::DragNone},
        {{50, 50, 30, 0, 0}, {390, 60}, TiltShiftEditView::DragNone},
        {{50, 50, 30, 90, 0}, {140, 150}, TiltShiftEditView::DragFirstEdge},
        {{50, 50, 30, 90, 0}, {200, 290}, TiltShiftEditView::DragMove},
        {{50, 50, 30, 90, 0}, {100, 290}, TiltShiftEditView::DragNone},
        {{50, 50, 30, 90, 0}, {300, 10}, TiltShiftEditView::DragNone},
        // Turned by 45 degrees: far along the band on either side, and off it across.
        {{50, 50, 30, 45, 0}, {299, 249}, TiltShiftEditView::DragMove},
        {{50, 50, 30, 45, 0}, {101, 51}, TiltShiftEditView::DragMove},
        {{50, 50, 30, 45, 0}, {271, 79}, TiltShiftEditView::DragNone},
        {{50, 50, 30, 45, 0}, {129, 221}, TiltShiftEditView::DragNone},
    };
    for (const auto& c : cases) {
        show(c.record);
        stage.hover(c.at);
        EXPECT_EQ(view->dragType(), c.zone) << "angle " << c.record.angle << " at " << c.at.x() << ", " << c.at.y();
    }
}

TEST_F(TiltShiftEditViewTest, MovesGoInWholePercentsAndStayOnThePicture)
{
    // 40 of 400 points to the right adds 10 percent, and 30 of 300 upwards takes 10 from the
    // vertical centre, as that is counted from the top.
    stage.drag(kCentre, kCentre + QPointF(40, 30));
    EXPECT_EQ(lastReport(), (tagTiltShiftStruct{60, 40, 30, 0, 0}));
    // The press lands on the centre the first drag left: 60 percent across is x = 240, and 40
    // percent from the top is y = 180.
    stage.drag({240, 180}, {-300, 150});
    EXPECT_EQ(lastReport().centerX, 0);
    stage.drag({0, 150}, {0, 500});
    EXPECT_EQ(lastReport(), (tagTiltShiftStruct{0, 0, 30, 0, 0}));
    // The centre now sits on the top border at y = 300, so the press goes one point below it.
    stage.drag({0, 299}, {403, 299});  // 403 is past the right border
    EXPECT_EQ(lastReport().centerX, 100);
}

TEST_F(TiltShiftEditViewTest, StretchingStaysBetweenElevenAndAHundredPercent)
{
    // The width is twice the pointer's distance from the centre line: y = 230 gives 160 points, or
    // 40 percent, and so does y = 70 on the other side. At 152 the 4 points are raised to 44,
    // which is 11 percent; at 500 the 700 points are cut to 100 percent. Sideways movement has no
    // effect.
    const struct {
        QPointF to;
        int percent;
    } cases[] = {{{200, 152}, 11}, {{200, 230}, 40}, {{200, 500}, 100}, {{150, 70}, 40}, {{200, 148}, 11}};
    for (const auto& c : cases) {
        // Resetting the record puts the upper handle back at (200, 210), where each drag begins.
        show({50, 50, 30, 0, 0});
        stage.drag({200, 210}, c.to);
        EXPECT_EQ(lastReport(), (tagTiltShiftStruct{50, 50, c.percent, 0, 0})) << c.to.y();
    }
}

TEST_F(TiltShiftEditViewTest, EveryAngleSurvivesAPressAMoveAndARelease)
{
    // Four points are one percent of the width, so just the horizontal centre may change. Trying
    // each whole degree catches an angle that slips by one on its way through the view's radians.
    for (int angle = 0; angle < 180; ++angle) {
        show({50, 50, 30, angle, 0});
        stage.drag(kCentre, kCentre + QPointF(4, 0));
        ASSERT_EQ(lastReport(), (tagTiltShiftStruct{51, 50, 30, angle, 0})) << angle;
    }
    show({50, 50, 40, 45, 0});
    // A press and release on the same spot still reports. The values differ from the loop's last
    // report, so an old one cannot pass for it.
    stage.drag(kCentre, kCentre);
    EXPECT_EQ(lastReport(), (tagTiltShiftStruct{50, 50, 40, 45, 0}));
}

TEST_F(TiltShiftEditViewTest, DraggingOnceRoundTheRingTurnsTheBandSmoothly)
{
    stage.hover({200, 170});
    stage.press({200, 170});
    ASSERT_EQ(view->dragType(), TiltShiftEditView::DragRotate);
    double previous = view->band().angle;
    for (int degrees = 10; degrees <= 360; degrees += 10) {
        // Clockwise from straight up, well outside the ring.
        const double t = qDegreesToRadians(double(degrees));
        // The pointer circles at 100 points although it took hold at 20; only its direction from
        // the centre matters.
        stage.moveHeld(kCentre + QPointF(100 * std::sin(t), 100 * std::cos(t)));
        const double angle = view->band().angle;
        // The drawn angle grows as the pointer goes clockwise, while the record's angle falls:
        // after 30 degrees it reads about 150. Half a turn looks the same, hence the remainder by
        // 180, and whole degrees explain the tolerance of one.
        EXPECT_NEAR(turnBetween(previous, angle), qDegreesToRadians(10.0), qDegreesToRadians(1.5)) << degrees;
        EXPECT_NEAR(std::remainder(view->currentInfo().angle + degrees, 180), 0, 1) << degrees;
        previous = angle;
    }
    stage.release(kCentre + QPointF(0, 100));
    EXPECT_EQ(lastReport(), (tagTiltShiftStruct{50, 50, 30, 0, 0}));
}

TEST_F(TiltShiftEditViewTest, ATurnStartedLevelWithTheCentreIsHarmless)
{
    // A quarter turn clockwise takes 0 to -90, which is reported as 90 because angles are kept
    // from 0 up to, but not including, 180.
    stage.drag({220, 150}, {200, 130});  // from the ring's right to below the centre
    EXPECT_EQ(lastReport(), (tagTiltShiftStruct{50, 50, 30, 90, 0}));
    // The centre has no direction from itself, so only the range of the reported angle is checked.
    stage.drag({200, 130}, kCentre);  // the pointer ends on the centre itself
    EXPECT_GE(lastReport().angle, 0);
    EXPECT_LT(lastReport().angle, 180);
}

TEST_F(TiltShiftEditViewTest, OffOrWithoutADataSourceNothingIsDrawnOrDone)
{
    band.enabled = false;
    view->update();
    EXPECT_FALSE(OverlayStage::greenNear(stage.grabbed(), {10, 210}));
    stage.drag(kCentre, kCentre + QPointF(40, 0));
    EXPECT_TRUE(band.reports.isEmpty());

    // Enabling the band again makes the absent data source the sole cause of what follows.
    band.enabled = true;
    view->setDataSource(nullptr);
    EXPECT_FALSE(OverlayStage::greenNear(stage.grabbed(), {10, 210}));
    stage.drag(kCentre, kCentre + QPointF(40, 0));
    EXPECT_TRUE(band.reports.isEmpty());
}

TEST_F(TiltShiftEditViewTest, WithoutADelegateTheDragShowsAndNothingIsReported)
{
    view->setDelegate(nullptr);
    stage.hover(kCentre);
    stage.press(kCentre);
    stage.moveHeld(kCentre + QPointF(0, -60));
    EXPECT_TRUE(view->isDragging());
    // Moved down by 60, the band has its upper edge at y = 150, where nothing was drawn before.
    // The fake's record is unchanged, so the edge comes from the view's own state during the drag.
    EXPECT_TRUE(OverlayStage::greenNear(stage.grabbed(), {10, 150}));
    stage.release(kCentre + QPointF(0, -60));
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(band.reports.isEmpty());
}

TEST_F(TiltShiftEditViewTest, AViewNarrowerThanTheLeastBandStillStretches)
{
    view->setGeometry(0, 0, 30, OverlayStage::kHeight);
    // 30 percent of a width of 30 is 9 points, so the handle sits at about 154.5. The pull asks
    // for 100 points, more than the width allows, yet the least width of 44 wins over that cap: 44
    // / 30 is 146.67 percent, cut to 146.
    stage.drag({15, 155}, {15, 100});       // a handle of the 9-point-wide band, pulled out
    EXPECT_EQ(lastReport().distance, 146);  // the least band, 44 points, in percent of 30
    stage.drag({15, 150}, {-100, 150});
    EXPECT_EQ(lastReport().centerX, 0);
}
