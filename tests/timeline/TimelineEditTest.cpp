// SPDX-License-Identifier: GPL-3.0-or-later
// Trimming, moving and deleting clips through the timeline controller, with mouse events on the
// real track area over the real model: the trim rules, the live seek and the playhead held
// while a trim lasts, moves across rows and out of the view, gestures abandoned on the way,
// the Delete key, and one undo step for each edit.

#include "ControllerFixture.h"
#include "EditedMarks.h"
#include "SavedProject.h"
#include "TimelineTestSupport.h"

#include "model/core/StreamKind.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/TimelineRuler.h"
#include "platform/NotificationCenter.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/MarkTimelineView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineClipEdits.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TrackView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace timelinetest;

namespace {

// Runs the timeline's editing gestures on real widgets and compares the project, preview, playhead
// and undo stack with what they were before. The gesture tests place clips, rebuild the views,
// read pixel positions off those views, then hover, press, drag and release on the track area.
// Times become pixels through the shared ruler that px() reads, so the scale has to be set before
// a point is computed. A rebuild replaces the views, so points and view pointers are looked up
// again after it. Project snapshots are taken between the set-up and the gesture, and a single
// undo has to bring that state back. The trim arithmetic is also checked on its own, without
// widgets.
int px(qint64 time)
{
    return TimelineRuler::timelineRuler().timeToPixel(time);
}

// Plays the part of the player reporting a timeline position. Settling before the return lets a
// caller check the playhead on its very next line.
void postPosition(qint64 time)
{
    notice::PlayerPosDidChanged.post({}, {time, 60, StreamKind::Timeline});
    settle();
}

class TimelineEditTest : public ControllerFixture {
protected:
    // The base set-up has to finish before the controller is used. The scale is fixed here, ahead
    // of the clips, because the distances the tests drag are computed from it. Rebuilding on
    // change notices is what lets tests look up views after a deletion or an undo without calling
    // rebuild() themselves.
    void SetUp() override
    {
        ControllerFixture::SetUp();
        controller().setTimelineScaleValue(560);
        rebuildOnChangeNotices();
    }

    ScaleAndVernierView& ruler() { return *controller().scaleAndVernierView(); }
    // A point of `view` (its own coordinates) in the track area.
    QPoint onTrackArea(const ClipView* view, const QPoint& local) const { return view->mapTo(&trackArea(), local); }
    // Gives a point just inside the clip, where a hover arms a trim and not a move: a view 200
    // pixels wide gives x = 1 for the start and x = 198 for the end, at half height. The clip must
    // already have a view, so rebuild() has to run after place().
    QPoint edgePoint(const std::shared_ptr<CommonClip>& clip, bool end) const
    {
        const ClipView* view = viewOf(clip);
        return onTrackArea(view, QPoint(end ? view->width() - 2 : 1, view->height() / 2));
    }
    // The centre lies away from both edges, so a press there starts a move. This needs a clip wide
    // enough at the current scale for its centre to be clear of the trim zones.
    QPoint middleOf(const std::shared_ptr<CommonClip>& clip) const
    {
        const ClipView* view = viewOf(clip);
        return onTrackArea(view, view->rect().center());
    }
    // Hovers at `from` (which sets what a press there does), presses and drags to `to` in a few
    // steps; the button stays down.
    void pressAndDrag(const QPoint& from, const QPoint& to)
    {
        sendMouse(trackArea(), QEvent::MouseMove, from, true);
        sendMouse(trackArea(), QEvent::MouseButtonPress, from);
        // Several moves let both the first drag step, which starts the gesture, and the later
        // steps run. The last one lands exactly on the target: a drag of 100 pixels passes 25, 50,
        // 75 and 100.
        for (int step = 1; step <= 4; ++step)
            sendMouse(trackArea(), QEvent::MouseMove, from + (to - from) * step / 4);
    }
    // Tests also call this after a gesture was abandoned, where the late release has to do
    // nothing. Settling afterwards lets queued notices arrive before the checks.
    void release(const QPoint& at)
    {
        sendMouse(trackArea(), QEvent::MouseButtonRelease, at);
        settle();
    }
    // The caller works out both points before the press, so naming edgePoint() in both arguments
    // reads the same view, still at its untrimmed width.
    void drag(const QPoint& from, const QPoint& to)
    {
        pressAndDrag(from, to);
        release(to);
    }
    // The time the preview shows (ms).
    qint64 previewMs() const { return std::llround(preview.position * 1000); }
};

}  // namespace

TEST(TrimRules, EachEdgeGivesItsValueWithAFrameLeftAndTransitionsInWholeFrames)
{
    // For a clip's edge the expected value is a signed shift of that edge in ms; for a
    // transition's edge it is the transition's new length. The field next holds the following
    // clip's duration, and the rows that do not involve a transition pass -1.
    struct Case {
        const char* name;
        int dragType;
        qint64 time, position, duration, transition, next;
        qint64 expected;
    };
    // The frame here is 40 ms. A start at 2980 is 980 ms into a 1000 ms clip, and is held at 1000
    // - 40 = 960. For transitions the clip ends at 2000 + 4000 = 6000: a left edge at 5430 asks
    // for 570 and gets 14 frames, 560; a right edge at 6130 asks for 600 + 130 = 730 and gets 720.
    // Half of a 1000 ms neighbour is 500, which rounds down to 480. If either clip is shorter than
    // two frames, no transition fits and the result is 0.
    const Case cases[] = {
        {"start 980 ms in: 40 ms remain", ClipView::LeftTrim, 2980, 2000, 1000, 0, -1, 960},
        {"start dragged earlier", ClipView::LeftTrim, 1500, 2000, 1000, 0, -1, -500},
        {"end before the start: 40 ms remain", ClipView::RightTrim, 1990, 2000, 1000, 0, -1, -960},
        {"end dragged later", ClipView::RightTrim, 3700, 2000, 1000, 0, -1, 700},
        {"transition's left edge on the clip's end", ClipView::TransitionLeftTrim, 6000, 2000, 4000, 600, 5000, 40},
        {"transition at most half the next 1000 ms clip", ClipView::TransitionLeftTrim, 2000, 2000, 4000, 600, 1000,
         480},
        {"transition's right edge widens it", ClipView::TransitionRightTrim, 6130, 2000, 4000, 600, 5000, 720},
        {"transition in whole frames", ClipView::TransitionLeftTrim, 5430, 2000, 4000, 600, 5000, 560},
        {"clip under 80 ms", ClipView::TransitionLeftTrim, 2000, 2000, 70, 0, 5000, 0},
        {"next clip under 80 ms", ClipView::TransitionRightTrim, 9000, 2000, 4000, 600, 70, 0},
        {"no edge", ClipView::MoveDrag, 2500, 2000, 1000, 0, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimelineClipEdits::trimValue(c.dragType, std::chrono::milliseconds(c.time),
                                               {c.position, c.duration, c.transition, c.next}),
                  c.expected)
            << c.name;
}

TEST_F(TimelineEditTest, ATrimOfAClipsEndIsOneUndoStepThatSeeksToTheNewEnd)
{
    // The clip runs from 1000 to 7000. Taking 2000 ms off its end leaves about 4000 ms, so the
    // preview and the playhead should land near 5000.
    const auto clip = place(ClipType::Music, 6000, 1000);
    select(clip);
    rebuild();
    const SavedProject before(timeline());
    drag(edgePoint(clip, true), edgePoint(clip, true) - QPoint(px(2000), 0));

    // The drag is measured in whole pixels, so the length is only checked to within one 40 ms
    // frame. The preview and playhead checks below are exact because they compare with the length
    // the clip really got.
    EXPECT_NEAR(clip->duration(), 4000, 40);
    EXPECT_EQ(previewMs(), clip->position() + clip->duration()) << "the preview shows the new end";
    EXPECT_EQ(ruler().vernierTime(), clip->position() + clip->duration());
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    EXPECT_TRUE(trackArea().hasFocus());
    // One undo has to restore the whole snapshot; an edit split over two steps would still differ
    // from it here.
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(TimelineEditTest, AStartDraggedPastTheEndLeavesOneFrame)
{
    const auto clip = place(ClipType::Music, 1000, 2000);
    select(clip);
    rebuild();
    // The pointer goes 3000 ms to the right on a clip that is only 1000 ms long, well past its
    // end. The trim is held at 960 ms, which leaves the single 40 ms frame.
    drag(edgePoint(clip, false), edgePoint(clip, false) + QPoint(px(3000), 0));
    EXPECT_EQ(clip->duration(), 40);
    EXPECT_EQ(previewMs(), clip->position()) << "a start trim shows the new start";
}

// The preview shows the trimmed start's own frame while it is dragged, the very one the trim
// shows once released: zoomed out, the ruler's time of the flag's pixel is up to a pixel's time
// (here 188 ms) off it, and the player would decode another frame after the release.
TEST_F(TimelineEditTest, ADraggedStartShowsTheFrameTheReleasedTrimShows)
{
    // At this scale a pixel covers about 188 ms, so a drag of 7000 ms is only some 37 pixels and a
    // time read back from a pixel can miss the frame by a wide margin.
    controller().setTimelineScaleValue(400);
    const qint64 distances[] = {7000, 12'340, 25'100};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(distances[i]);
        // Each 60 s clip starts 100 s after the one before, so clips left from earlier passes
        // never overlap the one being trimmed.
        const qint64 position = 10'000 + i * 100'000;
        const auto clip = place(ClipType::Music, 60'000, position);
        select(clip);
        rebuild();
        const QPoint start = edgePoint(clip, false);
        pressAndDrag(start, start + QPoint(px(distances[i]), 0));
        // This is read while the button is still down, to be compared with the clip's start after
        // the release.
        const qint64 during = previewMs();
        release(start + QPoint(px(distances[i]), 0));
        // Guards the two checks below, which would also hold if the drag had trimmed nothing and
        // the preview had merely stayed at the old start.
        EXPECT_NE(clip->position(), position);
        EXPECT_EQ(during, clip->position());
        EXPECT_EQ(previewMs(), clip->position());
    }
}

TEST_F(TimelineEditTest, WhileATrimLastsThePlayheadHoldsAndTheLiveSeekStopsAtTheEnd)
{
    const auto clip = place(ClipType::Music, 3000, 0);
    select(clip);
    rebuild();
    previewShowsTimelineAt(1000);
    const QPoint end = edgePoint(clip, true);
    // The drag aims at about 8000 ms while the timeline ends at 3000, so a seek that simply
    // followed the pointer would run off the end.
    pressAndDrag(end, end + QPoint(px(5000), 0));
    EXPECT_EQ(previewMs(), timeline().timelineLength()) << "the live seek stops at the timeline's end";
    const int held = playheadPixel();
    // A late position from the player, as can arrive while the live seek is running. Following it
    // would pull the playhead away from the edge being dragged.
    postPosition(500);
    EXPECT_EQ(playheadPixel(), held) << "the playhead does not follow the preview during a trim";
    EXPECT_EQ(ruler().vernierTime(), timeline().timelineLength());
    release(end + QPoint(px(5000), 0));

    // The same position that was ignored during the trim is posted again, so the only difference
    // is that the gesture has ended.
    postPosition(500);
    EXPECT_EQ(playheadPixel(), px(500)) << "following resumes after the trim";
    EXPECT_EQ(ruler().vernierTime(), 500);
}

TEST_F(TimelineEditTest, WhileAnEdgeIsDraggedTheClipIsDrawnAtItsTrimmedLength)
{
    const auto clip = place(ClipType::Music, 3000, 0);
    select(clip);
    rebuild();
    const ClipView* view = viewOf(clip);
    // The right edge is noted in track area coordinates before the drag, because the samples below
    // are measured from the clip's original end at 3000 ms.
    const int right = onTrackArea(view, QPoint(view->width(), 0)).x();
    const int y = onTrackArea(view, view->rect().center()).y();
    const QImage before = grabImage(trackArea());
    // A point 500 ms beyond the clip gives the background colour. The check below makes sure the
    // clip's own colour differs from it, otherwise the later comparisons would prove nothing.
    const QColor empty = before.pixelColor(right + px(500), y);
    ASSERT_NE(before.pixelColor(right - px(500), y), empty);

    const QPoint end = edgePoint(clip, true);
    // The end moves from 3000 to about 2000 ms. The sample at 2500 must therefore show the
    // background and the one at 1500 the clip.
    pressAndDrag(end, end - QPoint(px(1000), 0));
    QImage during = grabImage(trackArea());
    EXPECT_EQ(during.pixelColor(right - px(500), y), empty) << "the part cut off is no longer drawn";
    EXPECT_NE(during.pixelColor(right - px(1500), y), empty) << "the rest is";
    EXPECT_EQ(view->trimmingFlag()->body(), view);

    // The end is now near 2750 ms without the button having been released: 2500 is drawn again and
    // 2900 is not. This fails if the drawing can only shrink during a drag.
    sendMouse(trackArea(), QEvent::MouseMove, end - QPoint(px(250), 0));
    during = grabImage(trackArea());
    EXPECT_NE(during.pixelColor(right - px(500), y), empty) << "dragged back, it is drawn longer again";
    EXPECT_EQ(during.pixelColor(right - px(100), y), empty);
    release(end - QPoint(px(250), 0));
    EXPECT_NEAR(clip->duration(), 2750, 40);
    // The view is looked up again because the release rebuilds the row. The width may differ by 2
    // pixels from rounding times to pixels.
    EXPECT_NEAR(viewOf(clip)->width(), px(2750), 2);
}

TEST_F(TimelineEditTest, AnAbandonedTrimChangesNothingAndThePlayheadFollowsAgain)
{
    const auto clip = place(ClipType::Music, 3000, 0);
    select(clip);
    rebuild();
    const SavedProject before(timeline());
    // Placing the clip may itself have left something to undo, so the test compares with this
    // earlier answer and does not expect an empty stack.
    const bool couldUndo = undoManager().canUndo();
    const QPoint end = edgePoint(clip, true);
    pressAndDrag(end, end - QPoint(px(1000), 0));
    // Escape ends the trim while the button is down. The release that follows still reaches the
    // track area and must not apply the trim after all.
    QTest::keyClick(&trackArea(), Qt::Key_Escape);
    release(end - QPoint(px(1000), 0));

    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_EQ(undoManager().canUndo(), couldUndo);
    // The position notice shows that the hold on the playhead was lifted too; a hold left behind
    // would keep it where the trim had put it.
    postPosition(2000);
    EXPECT_EQ(playheadPixel(), px(2000));
    EXPECT_EQ(ruler().vernierTime(), 2000);
}

TEST_F(TimelineEditTest, ATrimEndNamingNoClipChangesNothingAndClosesItsGroup)
{
    const auto clip = place(ClipType::Music, 3000, 0);
    rebuild();
    const SavedProject before(timeline());
    ClipView* view = viewOf(clip);
    // The view is set up by hand and the end handler is called directly, with no drag before it.
    // Only one clip was placed, so index 7 names none.
    view->setDragType(ClipView::RightTrim);
    view->setClipIndex(7);  // the model lost clips meanwhile
    controller().clipViewTrimmingDidEnded(view);
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    // An early return that skipped closing the undo group would leave the level at 1, and later
    // edits would be gathered into that open group.
    EXPECT_EQ(undoManager().groupingLevel(), 0);
}

TEST_F(TimelineEditTest, AMoveIsOneUndoStepAndTheUndoneMoveLeavesThePlayheadWhereTheMovePutIt)
{
    place(ClipType::Effect, 10'000, 0);  // the timeline keeps its length
    const auto clip = place(ClipType::Music, 2000, 1000);
    select(clip);
    rebuild();
    const SavedProject before(timeline());
    const QPoint from = middleOf(clip);
    pressAndDrag(from, from + QPoint(px(3000), 0));
    // While the move lasts the interface flush is switched off and one undo group stays open. Both
    // have to be back to normal after the release, which the checks below confirm.
    EXPECT_FALSE(g_noteFlushTimelineInterface) << "the views wait for the end";
    EXPECT_EQ(undoManager().groupingLevel(), 1);
    release(from + QPoint(px(3000), 0));

    EXPECT_NEAR(clip->position(), 4000, 40);
    EXPECT_TRUE(g_noteFlushTimelineInterface);
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    // The clip goes from 1000 to about 4000 ms. The preview takes the clip's actual new start,
    // which may differ slightly from the pointer's time, and the playhead sits on the left edge of
    // the clip's new view.
    EXPECT_EQ(previewMs(), clip->position()) << "the preview shows the moved clip's start";
    EXPECT_EQ(playheadPixel(), viewOf(clip)->x());
    // Saved before the undo, since the undo puts the clip's own position back to 1000.
    const qint64 moved = clip->position();
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_EQ(previewMs(), moved) << "the playhead stays where the move put it";
}

// Counts the rows a rebuild gives the track area.
// Counts the heads given to the heads column: every rebuild makes one for each shown row.
// The end of a move or a trim makes the views from the edited clips once: the change notice of
// its undo group does not make them all again (two rebuilds of a rich timeline held the window
// twice as long).
TEST_F(TimelineEditTest, TheEndOfAMoveOrATrimMakesTheViewsOnce)
{
    place(ClipType::Effect, 10'000, 0);
    const auto clip = place(ClipType::Music, 2000, 1000);
    select(clip);
    rebuild();
    // The count is read after the drag and before the release, so rebuilds made by the drag steps
    // are left out and only the end of the gesture is measured.
    const auto rebuildsBy = [this](const QPoint& from, const QPoint& to) {
        pressAndDrag(from, to);
        const int before = delegate.rebuilds;
        release(to);
        return delegate.rebuilds - before;
    };

    const QPoint middle = middleOf(clip);
    EXPECT_EQ(rebuildsBy(middle, middle + QPoint(px(3000), 0)), 1) << "move";
    EXPECT_NEAR(clip->position(), 4000, 40);
    // The edge is computed only now, because the move has just put the clip elsewhere and given it
    // a new view. The trim then takes the length from 2000 to about 1000 ms.
    const QPoint end = edgePoint(clip, true);
    EXPECT_EQ(rebuildsBy(end, end - QPoint(px(1000), 0)), 1) << "trim";
    EXPECT_NEAR(clip->duration(), 1000, 40);
}

TEST_F(TimelineEditTest, AMoveCrossesPictureInPictureRows)
{
    ASSERT_TRUE(timeline().addClip(makeClip(ClipType::PIPVideo, 3000), {TrackType::PIP, 0}, 0));
    const auto other = makeClip(ClipType::PIPVideo, 3000);
    ASSERT_TRUE(timeline().addClip(other, {TrackType::PIP, 1}, 5000));
    const auto moving = timeline().allClipByTrackType({TrackType::PIP, 0}).first();
    select(moving);
    rebuild();
    // The pointer goes down to the row of the second picture-in-picture track.
    int targetY = -1;
    // Finds the shown row by track type and index, since its height on screen depends on the rows
    // above it. The -1 stays if no such row is visible, and the test then stops before it drags to
    // a meaningless place.
    for (const TrackView* row : rows()) {
        if (row->trackType() == TrackType::PIP && row->trackIndex() == 1 && !row->isHidden())
            targetY = row->geometry().center().y();
    }
    ASSERT_GE(targetY, 0);
    const QPoint from = middleOf(moving);
    // The other clip fills 5000 to 8000 ms on the target track, so a move of 8000 ms from 0 puts
    // this one directly behind it without overlap.
    const QPoint to(from.x() + px(8000), targetY);
    const SavedProject before(timeline());
    drag(from, to);

    // It shares the other clip's track (the emptied track may be tidied away meanwhile).
    const std::shared_ptr<CommonTrack> holder = timeline().trackOfClip(moving.get());
    // The track is found through the clip and not by its index, because removing an emptied track
    // would shift the indexes.
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->getAllClips().contains(other));
    EXPECT_NEAR(moving->position(), 8000, 40);
    EXPECT_NE(viewOf(moving), nullptr);
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(TimelineEditTest, ClipsDraggedOutOfTheViewAreDeletedAndComeBackWithUndo)
{
    const auto kept = place(ClipType::Music, 2000, 0);
    const auto dropped = place(ClipType::Music, 2000, 4000);
    select(dropped);
    rebuild();
    const SavedProject before(timeline());
    const QPoint from = middleOf(dropped);
    // A y of -60 is above the top of the track area, and x is unchanged, so leaving the view is
    // what causes the deletion and not a change of time.
    pressAndDrag(from, QPoint(from.x(), -60));
    release(QPoint(from.x(), -60));

    ASSERT_EQ(timeline().allClipByTrackType({TrackType::Music, 0}).size(), 1);
    EXPECT_EQ(viewOf(dropped), nullptr) << "the change notice rebuilt the views";
    EXPECT_NE(viewOf(kept), nullptr);
    EXPECT_TRUE(g_noteFlushTimelineInterface);
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    // Dragging outside may show another pointer shape; the arrow has to be back once the gesture
    // is over.
    EXPECT_EQ(trackArea().cursor().shape(), Qt::ArrowCursor);
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(TimelineEditTest, AnAbandonedMoveLeavesTheProjectAsItWasWithNothingToUndo)
{
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    // Each entry ends the move while the button is still down, by a different route. The line edit
    // belongs to the window, which deletes it.
    const Way ways[] = {
        {"Escape", [this] { QTest::keyClick(&trackArea(), Qt::Key_Escape); }},
        {"keyboard focus taken",
         [this] {
             auto* field = new QLineEdit(&window);
             field->show();
             field->setFocus();
         }},
    };
    for (const Way& way : ways) {
        // Every pass starts from a fresh timeline, so what one way leaves behind cannot affect the
        // next.
        timeline().initService();
        const auto first = place(ClipType::Video, 3000, 0);
        const auto second = place(ClipType::Video, 2000, 3000);
        const auto music = place(ClipType::Music, 4000, 500);
        // Two clips on different tracks are selected, so giving up the move has to put both back,
        // and not only the one under the pointer.
        timeline().setClipFocus(second, true, false);
        timeline().setClipFocus(music, true, false);
        rebuild();
        const SavedProject before(timeline());
        const bool couldUndo = undoManager().canUndo();
        const int playhead = playheadPixel();
        const QPoint from = middleOf(music);
        pressAndDrag(from, from + QPoint(px(2000), 0));
        // Proves that the move had really begun and opened its undo group. Without that, a way of
        // leaving would pass with nothing to abandon.
        ASSERT_EQ(undoManager().groupingLevel(), 1) << way.name;
        way.leave();
        release(from + QPoint(px(2000), 0));

        EXPECT_TRUE(sameProject(before, SavedProject(timeline()))) << way.name;
        EXPECT_EQ(undoManager().canUndo(), couldUndo) << way.name;
        EXPECT_EQ(undoManager().groupingLevel(), 0) << way.name;
        EXPECT_TRUE(g_noteFlushTimelineInterface) << way.name;
        EXPECT_TRUE(trackArea().dragFlagViews().isEmpty()) << way.name;
        EXPECT_NE(viewOf(music), nullptr) << way.name;
        EXPECT_NE(viewOf(second), nullptr) << way.name;
        EXPECT_EQ(playheadPixel(), playhead) << way.name;
    }
}

// A gesture that changes nothing leaves no undo step (not even one that only moves the
// playhead back) and no edited mark; the same gesture changing something leaves one of each. A
// command says which it was (a mouse gesture answers nobody).
TEST_F(TimelineEditTest, AGestureThatChangesNothingLeavesNoStepAndNoEditedMark)
{
    using Gesture = std::function<std::optional<bool>(const std::shared_ptr<CommonClip>&)>;
    struct Case {
        const char* name;
        Gesture changingNothing;
        Gesture changing;
    };
    // Sets both the shown preview and the controller's playhead time, so that a command finds the
    // same time whichever of the two it reads.
    const auto playheadAt = [this](qint64 time) {
        previewShowsTimelineAt(time);
        controller().playerSync().setCurVernierTime(time);
    };
    // The test clip covers 1000 to 5000 ms: a split at 6000 misses it and one at 3000 cuts it in
    // two.
    const auto split = [this, playheadAt](const std::shared_ptr<CommonClip>& clip, qint64 at) {
        select(clip);
        playheadAt(at);
        return controller().splitClips();
    };
    // A null clip means that nothing gets selected, which works because the loop below clears the
    // selection before each run.
    const auto deleteSelection = [this](const std::shared_ptr<CommonClip>& clip) {
        if (clip)
            select(clip);
        return controller().deleteFocusClips();
    };
    // The music clip is its whole file: its end cannot go later.
    const auto trimEnd = [this](const std::shared_ptr<CommonClip>& clip, qint64 by) -> std::optional<bool> {
        drag(edgePoint(clip, true), edgePoint(clip, true) + QPoint(px(by), 0));
        return std::nullopt;
    };
    // The pointer first goes out by 2000 ms and only then to its final offset. With an offset of 0
    // a real move has begun and returned, which is not the same as a click that never moved.
    const auto move = [this](const std::shared_ptr<CommonClip>& clip, qint64 by) -> std::optional<bool> {
        const QPoint from = middleOf(clip);
        pressAndDrag(from, from + QPoint(px(2000), 0));
        sendMouse(trackArea(), QEvent::MouseMove, from + QPoint(px(by), 0));
        release(from + QPoint(px(by), 0));
        return std::nullopt;
    };
    // A null clip skips the copy. The run with nothing copied has to come before the one that
    // copies, and the loop's order of false before true sees to that. The paste goes in at 7000,
    // past the clip's end at 5000.
    const auto paste = [this, playheadAt](const std::shared_ptr<CommonClip>& copied) {
        if (copied) {
            select(copied);
            controller().copyClips();
        }
        playheadAt(7000);
        return controller().pasteClips();
    };
    const Case cases[] = {
        {"split where no selected clip is", [&](const auto& clip) { return split(clip, 6000); },
         [&](const auto& clip) { return split(clip, 3000); }},
        {"move back to where it was", [&](const auto& clip) { return move(clip, 0); },
         [&](const auto& clip) { return move(clip, 2000); }},
        {"trim past the end of the file", [&](const auto& clip) { return trimEnd(clip, 1000); },
         [&](const auto& clip) { return trimEnd(clip, -1000); }},
        {"delete without a selection", [&](const auto&) { return deleteSelection(nullptr); },
         [&](const auto& clip) { return deleteSelection(clip); }},
        {"paste with nothing copied", [&](const auto&) { return paste(nullptr); },
         [&](const auto& clip) { return paste(clip); }},
    };
    for (const Case& c : cases) {
        for (const bool changes : {false, true}) {
            const std::string name = std::string(c.name) + (changes ? ", changing" : ", changing nothing");
            timeline().initService();
            place(ClipType::Effect, 10'000, 0);  // the timeline keeps its length
            const auto clip = place(ClipType::Music, 4000, 1000);
            timeline().resetAllFocusClips();
            rebuild();
            // Forgets the steps made by the set-up. From here on, canUndo() speaks only of the
            // gesture under test.
            undoManager().removeAllActions();
            const SavedProject before(timeline());
            // Created after the set-up, so that edits made while placing clips are not counted as
            // marks of the gesture.
            const EditedMarks edited;
            const std::optional<bool> answer = (changes ? c.changing : c.changingNothing)(clip);
            settle();

            // Mouse gestures return no value, so only commands have their answer checked against
            // whether the project changed.
            if (answer) {
                EXPECT_EQ(*answer, changes) << name;
            }
            EXPECT_EQ(undoManager().groupingLevel(), 0) << name;
            EXPECT_EQ(edited.count(), changes ? 1 : 0) << name;
            EXPECT_EQ(undoManager().canUndo(), changes) << name;
            EXPECT_EQ(static_cast<bool>(sameProject(before, SavedProject(timeline()))), !changes) << name;
            // Also called when there is nothing to undo, where it must leave the project alone. In
            // the changing runs it takes back the single step, after which canUndo() has to be
            // false; a second step would keep it true.
            undoManager().undo();
            settle();
            EXPECT_TRUE(sameProject(before, SavedProject(timeline()))) << name;
            EXPECT_FALSE(undoManager().canUndo()) << name << ": one step";
        }
    }
}

TEST_F(TimelineEditTest, DeletingTheLastClipsPullsThePlayheadBackToTheNewEndFirst)
{
    place(ClipType::Music, 3000, 0);
    const auto last = place(ClipType::Music, 3000, 5000);
    select(last);
    rebuild();
    // The playhead stands inside the last clip, which runs from 5000 to 8000 ms. Deleting that
    // clip leaves a timeline of 3000 ms, so the playhead would otherwise stand beyond its end.
    previewShowsTimelineAt(7000);
    viewOf(last)->setFocus(Qt::OtherFocusReason);
    // The key goes to the clip's own view, not to the track area, so this also covers the path by
    // which a focused clip passes Delete on.
    QTest::keyClick(viewOf(last), Qt::Key_Delete);
    settle();

    EXPECT_EQ(timeline().timelineLength(), 3000);
    EXPECT_EQ(ruler().vernierTime(), 3000);
    EXPECT_EQ(previewMs(), 3000);
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    undoManager().undo();
    EXPECT_EQ(timeline().allClipByTrackType({TrackType::Music, 0}).size(), 2);
}
