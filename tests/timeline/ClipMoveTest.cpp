// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineStage.h"
#include "timeline/AutoScrollZone.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/TimelineSlices.h"
#include "timeline/TimelineView.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using timelinetest::TimelineStage;

// Moves go at 10 ms per pixel in steps of 4 pixels unless a case says otherwise.
class ClipMoveTest : public ::testing::Test {
protected:
    // Presses at `from`, then drags through `to` (the first drag step starts the move).
    void move(const QPoint& from, const std::vector<QPoint>& to)
    {
        // The button stays down on return, so that a test can look at the ghosts in mid-drag; the
        // test releases it itself.
        stage.press(from);
        for (const QPoint& point : to)
            stage.moveTo(point);
    }

    QList<QRect> ghostFrames() const
    {
        QList<QRect> frames;
        for (const DragFlagView* ghost : view.dragFlagViews())
            frames.append(ghost->geometry());
        return frames;
    }

    TimelineStage stage;
    // References into `stage`, which must stay declared above them: members are initialised in the
    // order of their declaration.
    timelinetest::FakeTimelineController& controller = stage.controller;
    TimelineView& view = *stage.view;
};

TEST_F(ClipMoveTest, GhostsStandForTheSelectedClipsAndFollowThePointer)
{
    stage.addClip(TrackType::Audio, 0, "a", 100, 100, true);
    stage.addClip(TrackType::Music, 0, "b", 300, 50, true);
    stage.addClip(TrackType::Effect, 0, "c", 600, 50);
    // The way is counted from the press, not from the step that started the move: 248 - 148 = 100
    // pixels, so the clips at 100 and 300 show at 200 and 400. Counted from 152 it would be 96.
    move({148, 260}, {{152, 260}, {248, 262}});
    ASSERT_EQ(view.dragFlagViews().size(), 2);
    const DragFlagView* ghost = view.dragFlagViews().first();
    EXPECT_EQ(ghost->dragFlagType(), DragFlagView::MoveFlag);
    EXPECT_EQ(ghost->trackType(), TrackType::Audio);
    // The origin stays where the clip stood before the drag, while the ghost's own geometry
    // follows the pointer.
    EXPECT_EQ(ghost->orignPoint(), QPoint(100, 248));
    EXPECT_EQ(ghostFrames(), (QList<QRect>{{200, 248, 100, 26}, {400, 276, 50, 26}}));
    EXPECT_EQ(view.arrClipViews().size(), 1) << "the moved clips' views left the track area";
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().cacheKey(),
              TimelineSlices::cursor("timeline-dragmove").pixmap().cacheKey());
    stage.release({248, 262});
    // The first number is the way in time: 100 pixels at 10 ms each. The second is the start of
    // the main track block and the third the change of picture-in-picture row, both 0 here.
    EXPECT_EQ(controller.callsStartingWith("moved"), Calls{"moved:1000,0,0"});
    EXPECT_TRUE(view.dragFlagViews().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ClipMoveTest, AMoveLeftStopsWhenTheLeftmostClipReachesZero)
{
    stage.addClip(TrackType::Audio, 0, "a", 100, 100, true);
    stage.addClip(TrackType::Music, 0, "b", 300, 50, true);
    // The pointer goes 130 pixels left, but clip a has only 100 pixels before zero. Both ghosts
    // stop after 100, so b lands at 200 and keeps its distance from a.
    move({150, 260}, {{140, 260}, {20, 260}});
    EXPECT_EQ(ghostFrames(), (QList<QRect>{{0, 248, 100, 26}, {200, 276, 50, 26}}));
    stage.moveTo({1, 260});
    EXPECT_EQ(ghostFrames(), (QList<QRect>{{0, 248, 100, 26}, {200, 276, 50, 26}}));
    stage.release({1, 260});
    EXPECT_EQ(controller.callsStartingWith("moved"), Calls{"moved:-1000,0,0"});
}

TEST_F(ClipMoveTest, TheMainTrackBlockIsClosedUpAndNeverStartsPastTheTracksEnd)
{
    stage.addClip(TrackType::Video, 0, "v1", 0, 200, true);
    stage.addClip(TrackType::Video, 0, "v2", 200, 100);
    stage.addClip(TrackType::Video, 0, "v3", 300, 100, true);
    stage.addClip(TrackType::Effect, 0, "e", 500, 100, true);
    // v2 is the one main track clip left unselected, and it is 100 pixels wide, so a block dropped
    // on that track can start at 100 at the latest.
    controller.trackEnd = 100;  // what stays on the main track
    // 280 pixels to the right would put v1 at 280, past the end at 100, so the block starts at
    // 100. v3 follows v1 directly at 300, without the gap v2 left between them. The effect clip is
    // not held back and goes from 500 to 780.
    move({100, 30}, {{104, 30}, {380, 30}});
    EXPECT_EQ(ghostFrames(), (QList<QRect>{{100, 1, 200, 69}, {300, 1, 100, 69}, {780, 72, 100, 26}}));
    stage.release({380, 30});
    // The free way (280 pixels, 2800 ms) and the block's start on the main track (100 pixels, 1000
    // ms) are handed over apart, since the two kinds of clips move by different amounts.
    EXPECT_EQ(controller.callsStartingWith("moved"), Calls{"moved:2800,1000,0"});
}

// Edges of the moved clip (audio row, x 100, 100 wide) against a clip on the effect row from
// 500 to 650.
TEST(ClipMoveSnapping, AnEdgeWithinReachOfAnyRowsClipLandsOnItElseTheMoveGoesInWholeSteps)
{
    struct Case {
        int step;
        int pointerX;  // pressed at 150
        int ghostX;
    };
    // Whole steps are rounded to the nearest: at pointer 420 the way is 270 pixels, 67.5 steps of
    // 4, which gives 272 and a ghost at 372. With a step of 20 the same way gives 280 and a right
    // edge at 480; that is 20 from the other clip's start, within reach, so the ghost lands at
    // 400.
    const Case cases[] = {
        {4, 445, 400},   // right edge 5 pixels before the other's start
        {4, 435, 384},   // 15 pixels away: whole steps
        {4, 545, 500},   // left edges 4 apart
        {4, 705, 650},   // left edge 6 pixels past the other's end
        {4, 603, 550},   // right edges 2 apart
        {4, 420, 372},   // 28 pixels away
        {20, 420, 400},  // the reach is the step when it is wider than 10
        {20, 425, 400},
    };
    for (const Case& c : cases) {
        // A new stage for each case, as a finished move changes which views the track area holds.
        TimelineStage stage;
        stage.controller.step = c.step;
        stage.addClip(TrackType::Audio, 0, "m", 100, 100, true);
        stage.addClip(TrackType::Effect, 0, "o", 500, 150);
        stage.press({150, 260});
        // One pixel starts the move; the jump that follows then places the ghost in a single step,
        // without positions in between that could have snapped.
        stage.moveTo({151, 260});
        stage.moveTo({c.pointerX, 260});
        ASSERT_EQ(stage.view->dragFlagViews().size(), 1);
        EXPECT_EQ(stage.view->dragFlagViews().first()->x(), c.ghostX) << "step " << c.step << " x " << c.pointerX;
        stage.release({c.pointerX, 260});
    }
}

TEST_F(ClipMoveTest, WithoutAStepThePointsStayAsTheyAreAndHaveNoLeftLimit)
{
    controller.step = std::nullopt;
    stage.addClip(TrackType::Audio, 0, "m", 100, 100, true);
    stage.addClip(TrackType::Effect, 0, "o", 0, 50);
    // The way is 23 - 150 = -127 pixels and the ghost stands at exactly 100 - 127 = -27: not
    // rounded to a multiple of 4 and not stopped at zero.
    move({150, 260}, {{151, 260}, {23, 260}});
    EXPECT_EQ(view.dragFlagViews().first()->x(), -27);
    stage.release({23, 260});
}

// Picture-in-picture rows: 0 at y 100, 1 at y 160 (58 tall, each reaching up over the
// separator above it).
TEST_F(ClipMoveTest, PictureInPictureClipsAloneFollowThePointerToAnotherPictureInPictureRow)
{
    stage.addClip(TrackType::PIP, 0, "p0", 100, 100, true);
    // Row 0 covers y 100 to 157. The pointer goes to 158, one pixel below it, which still counts
    // as row 0; 159 is the first that belongs to row 1.
    move({150, 130}, {{150, 131}, {150, 158}});
    EXPECT_EQ(view.offSetPIPTrack(), 0) << "a row's bottom edge is still its own";
    stage.moveTo({150, 159});
    EXPECT_EQ(view.offSetPIPTrack(), 1) << "the separator above a row is the row's";
    // The ghost jumps to the top of the row under the pointer instead of following its y, and x
    // stays at 100 because the pointer moved straight down.
    EXPECT_EQ(view.dragFlagViews().first()->geometry(), QRect(100, 160, 100, 58));
    EXPECT_EQ(view.moveGhosts().pipTrackCount(), 2);
    stage.moveTo({150, 218});
    EXPECT_EQ(view.offSetPIPTrack(), 1) << "the row's bottom edge still counts";
    stage.moveTo({150, 219});
    EXPECT_EQ(view.offSetPIPTrack(), 0) << "over the title row";
    EXPECT_EQ(view.dragFlagViews().first()->y(), 100);
    stage.moveTo({150, 85});
    EXPECT_EQ(view.offSetPIPTrack(), 0) << "over the effect row";
    // The offset had fallen back to 0 over the other rows; coming back to row 1 must set it again
    // before the release.
    stage.moveTo({150, 190});
    stage.release({150, 190});
    // A change of row alone is a move too: no way in time, but one row further.
    EXPECT_EQ(controller.callsStartingWith("moved"), Calls{"moved:0,0,1"});
}

TEST_F(ClipMoveTest, AnOffsetPastTheFirstOrLastPictureInPictureRowGivesZero)
{
    stage.addClip(TrackType::PIP, 0, "p0", 100, 100, true);
    stage.addClip(TrackType::PIP, 1, "p1", 300, 100, true);
    // Row 1 under the pointer would mean an offset of 1, which fits p0 but would send p1 to a row
    // 2 that is not there. The offset holds for the whole selection, so neither clip changes its
    // row.
    move({150, 130}, {{150, 131}, {150, 190}});
    EXPECT_EQ(view.offSetPIPTrack(), 0);
    EXPECT_EQ(ghostFrames(), (QList<QRect>{{100, 100, 100, 58}, {300, 160, 100, 58}}));
    stage.release({150, 190});

    controller.calls.clear();
    // The views moved above have left the track area. The stage's list is brought in line with it
    // first, or adding q1 would hand the old views over again.
    stage.clips = view.arrClipViews();
    ClipView* upper = stage.addClip(TrackType::PIP, 1, "q1", 600, 100, true);
    ASSERT_EQ(view.arrClipViews().size(), 1);
    // From row 1 up to row 0, so the offset is negative.
    move({650, 190}, {{650, 191}, {650, 130}});
    EXPECT_EQ(view.offSetPIPTrack(), -1) << upper->strName().toStdString();
    stage.moveTo({650, 50});
    EXPECT_EQ(view.offSetPIPTrack(), 0) << "the video row is no picture-in-picture row";
    stage.release({650, 50});
}

TEST_F(ClipMoveTest, AMoveWithClipsOfOtherTracksStaysOnItsRows)
{
    stage.addClip(TrackType::PIP, 0, "p0", 100, 100, true);
    stage.addClip(TrackType::Audio, 0, "a", 100, 100, true);
    // The pointer ends over row 1, but with an audio clip in the selection the row change is ruled
    // out altogether.
    move({150, 130}, {{150, 131}, {150, 190}});
    EXPECT_FALSE(view.moveGhosts().canMoveOtherPIPTrack());
    EXPECT_EQ(view.offSetPIPTrack(), 0);
    EXPECT_EQ(view.dragFlagViews().first()->y(), 100);
    stage.release({150, 190});
}

TEST_F(ClipMoveTest, OutsideTheWindowTheGhostsHideAndReleasedThereTheClipsAreDeleted)
{
    stage.addClip(TrackType::Audio, 0, "a", 100, 100, true);
    // y 450 lies below the window. The first point starts the move inside it, so the ghost exists
    // before it is hidden.
    move({150, 260}, {{160, 260}, {160, 450}});
    ASSERT_EQ(view.dragFlagViews().size(), 1);
    EXPECT_FALSE(view.dragFlagViews().first()->isVisible());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().cacheKey(),
              TimelineSlices::cursor("timeline-vanish").pixmap().cacheKey());
    stage.moveTo({160, 270});
    EXPECT_TRUE(view.dragFlagViews().first()->isVisible()) << "back inside";
    stage.moveTo({160, 450});
    stage.release({160, 450});
    // The release outside replaces the move: the controller gets the deletion and no "moved" call
    // as well.
    EXPECT_EQ(controller.callsStartingWith("deleteMoved"), Calls{"deleteMoved"});
    EXPECT_TRUE(controller.callsStartingWith("moved").empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ClipMoveTest, NearTheRightEdgeTheViewScrollsUntilThePointerLeavesTheZoneOrLetsGo)
{
    stage.addClip(TrackType::Audio, 0, "a", 100, 100, true);
    QScrollBar* bar = stage.area.horizontalScrollBar();
    // x 985 lies in the zone at the right edge of the 1000 pixels shown, so the timer starts
    // although the pointer then rests.
    move({150, 260}, {{160, 260}, {985, 260}});
    EXPECT_TRUE(view.isAutoScrolling());
    // Taken before the event loop runs again, so that it holds the ghost's place before the first
    // tick.
    const int ghostX = view.dragFlagViews().first()->x();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 100; }, 2000));
    // The division drops a remainder, so the next check fails unless the bar moved in whole ticks.
    // The count also sets the tolerance for the ghost, which may be off by one 4-pixel step for
    // each tick: at 100 pixels, 2 ticks and 8 pixels.
    const int ticks = bar->value() / 50;
    EXPECT_EQ(bar->value(), ticks * 50) << "50 pixels a tick: a twentieth of the shown width";
    // The ghost travels with the view, on the 4-pixel step.
    EXPECT_NEAR(view.dragFlagViews().first()->x() - ghostX, bar->value(), ticks * 4);
    stage.moveTo({500, 260});
    EXPECT_FALSE(view.isAutoScrolling());
    stage.moveTo({990, 260});
    EXPECT_TRUE(view.isAutoScrolling());
    stage.release({990, 260});
    EXPECT_FALSE(view.isAutoScrolling());
}

TEST_F(ClipMoveTest, TheAutoScrollStopsWhereTheViewEnds)
{
    stage.addClip(TrackType::Audio, 0, "a", 1050, 100, true);
    QScrollBar* bar = stage.area.horizontalScrollBar();
    // 60 pixels are left, less than two ticks of 50: the last tick can go just 10, and the scroll
    // must end there instead of running on against the end of the bar.
    bar->setValue(bar->maximum() - 60);
    move({150, 260}, {{160, 260}, {985, 260}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isAutoScrolling(); }, 2000));
    EXPECT_EQ(bar->value(), bar->maximum());
    stage.release({985, 260});
}

// The zones of a 1200 x 800 window whose scroll area shows 1000 x 400 pixels from (100, 300)
// of a track area of 3000 x 1000.
TEST(AutoScrollZone, TheLastZoneHoldingThePointerGivesSpeedAndDirection)
{
    struct Case {
        QPointF pointer;
        QPoint shownAt;
        int speed;  // 0: no zone
        int direction;
    };
    // The area shown spans x 100 to 1100 and y 300 to 700. The left and right zones begin 30
    // pixels inside its edges (129 and 1070 are in), the upper one ends at 329 and the lower one
    // starts at 655. The shown part can go to 3000 - 1000 = 2000 across and 1000 - 400 = 600 down;
    // at those ends, as at 0, a zone gives nothing.
    const Case cases[] = {
        {{110, 500}, {200, 300}, 50, AutoScrollZone::Left},
        {{129, 500}, {200, 300}, 50, AutoScrollZone::Left},
        {{130, 500}, {200, 300}, 0, 0},
        {{110, 500}, {0, 300}, 0, 0},  // nothing more to the left
        {{1070, 500}, {200, 300}, 50, AutoScrollZone::Right},
        {{1069, 500}, {200, 300}, 0, 0},
        {{1199, 500}, {2000, 300}, 0, 0},  // nothing more to the right
        {{500, 329}, {200, 300}, 15, AutoScrollZone::Up},
        {{500, 330}, {200, 300}, 0, 0},
        {{500, 10}, {200, 0}, 0, 0},  // nothing more above
        {{500, 655}, {200, 300}, 15, AutoScrollZone::Down},
        {{500, 654}, {200, 300}, 0, 0},
        {{500, 700}, {200, 600}, 0, 0},                    // nothing more below
        {{110, 310}, {200, 300}, 15, AutoScrollZone::Up},  // a corner: the later zone wins
        {{-5, 500}, {200, 300}, 0, 0},                     // outside the window
    };
    for (const Case& c : cases) {
        // Two frames of reference: the window's size, the pointer and the first rectangle are in
        // window coordinates, the second rectangle and the last size in those of the track area.
        const auto step = AutoScrollZone::at(QSize(1200, 800), c.pointer, QRect(100, 300, 1000, 400),
                                             QRect(c.shownAt, QSize(1000, 400)), QSize(3000, 1000));
        if (c.speed == 0) {
            EXPECT_FALSE(step) << c.pointer.x() << "," << c.pointer.y();
            continue;
        }
        ASSERT_TRUE(step) << c.pointer.x() << "," << c.pointer.y();
        EXPECT_EQ(step->speed, c.speed);
        EXPECT_EQ(step->direction, c.direction) << c.pointer.x() << "," << c.pointer.y();
    }
}

}  // namespace
