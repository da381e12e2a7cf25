// SPDX-License-Identifier: GPL-3.0-or-later
// The playhead and the preview in step, with a preview that plays nothing (FakePreview):
// position notices, seeks and their undo, the ruler, selection changes, frame steps and the
// picture-in-picture handles.

#include "ControllerFixture.h"
#include "TimelineTestSupport.h"

#include "model/clips/AudioClip.h"
#include "model/core/StreamKind.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/TimelineRuler.h"
#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/VisibleArea.h"

#include <QTest>

using namespace timelinetest;

namespace {

// Converts with the shared ruler at its present scale, so an expected pixel has to be worked out
// after any change of scale.
int px(qint64 time)
{
    return TimelineRuler::timelineRuler().timeToPixel(time);
}

// Stands in for the player reporting a position. Settling is part of the helper, so a test can
// read the playhead, the ruler and the recorded calls straight after it.
void postPosition(qint64 time, StreamKind playType)
{
    notice::PlayerPosDidChanged.post({}, {time, 60, playType});
    settle();
}

// The tests place clips, rebuild the controller's views and then drive the sync object or the
// ruler. Results are read from the playhead and from what the preview and the delegate recorded: a
// load carries a stream and a start position, a seek only a position.
class PlayerSyncTest : public ControllerFixture {
protected:
    TimelinePlayerSync& sync() { return controller().playerSync(); }
    ScaleAndVernierView& ruler() { return *controller().scaleAndVernierView(); }
};

}  // namespace

TEST_F(PlayerSyncTest, OnlyTheTimelinesPositionNoticesMoveThePlayhead)
{
    place(ClipType::Music, 60000, 0);
    rebuild();
    // The timeline's case has to come last: once it has moved the playhead to 4000 ms, the two
    // kinds that must not move it would find it there already.
    const std::pair<StreamKind, bool> cases[] = {
        {StreamKind::Resource, false}, {StreamKind::Clip, false}, {StreamKind::Timeline, true}};
    for (const auto& [playType, moves] : cases) {
        postPosition(4000, playType);
        EXPECT_EQ(playheadPixel() == px(4000), moves) << toStored(playType);
        EXPECT_EQ(ruler().vernierTime() == 4000, moves) << toStored(playType);
    }
    // The time kept is the player's own, to the nearest millisecond.
    preview.position = 0.12;
    postPosition(120, StreamKind::Timeline);
    // The player's position is in seconds and the kept time in milliseconds, so 0.12 becomes 120.
    EXPECT_EQ(sync().curVernierTime(), 120);
    EXPECT_EQ(playheadPixel(), px(120));
}

TEST_F(PlayerSyncTest, ThePlayheadIsCentredWhenItLeavesTheShownPart)
{
    // The clip is long enough for its middle, 300000 ms, to be centred without the scroll position
    // being stopped by either end.
    place(ClipType::Music, 600000, 0);
    rebuild();
    const int shownWidth = VisibleArea::of(trackArea()).width();
    postPosition(300000, StreamKind::Timeline);
    EXPECT_EQ(VisibleArea::of(trackArea()).x(), px(300000) - shownWidth / 2);
    // The ruler has a scroll position of its own, which must match the tracks' or its marks would
    // no longer stand above the clips.
    EXPECT_EQ(VisibleArea::of(ruler()).x(), VisibleArea::of(trackArea()).x());
    const int centred = VisibleArea::of(trackArea()).x();
    postPosition(310000, StreamKind::Timeline);  // still in view: no scroll
    EXPECT_EQ(VisibleArea::of(trackArea()).x(), centred);
}

TEST_F(PlayerSyncTest, WhileATrimHoldsThePlayheadNoticesOnlyRefreshTheHandles)
{
    place(ClipType::Music, 60000, 0);
    rebuild();
    postPosition(1000, StreamKind::Timeline);
    sync().disableAcceptPlayProcessNotification(true);
    // Counted just before the notice, because the earlier one at 1000 ms may have removed the
    // handles as well.
    const int removals = delegate.overlayRemovals;
    postPosition(5000, StreamKind::Timeline);
    EXPECT_EQ(playheadPixel(), px(1000));
    EXPECT_EQ(delegate.overlayRemovals, removals + 1);
}

TEST_F(PlayerSyncTest, ASeekPastTheEndKeepsTheLengthButAsksForTheTimeItself)
{
    place(ClipType::Music, 5000, 0);
    rebuild();
    // The timeline is 5000 ms long. The kept time stops at that length, while the load still
    // carries the requested 8000 ms as 8.0 seconds.
    sync().seekPlayerToPosition(8000, false);
    EXPECT_EQ(sync().curVernierTime(), 5000);
    ASSERT_EQ(preview.loads.size(), 1);
    const FakePreview::Load load = preview.loads.first();
    EXPECT_EQ(load.type, StreamKind::Timeline);
    EXPECT_DOUBLE_EQ(load.begin, 0);
    EXPECT_DOUBLE_EQ(load.length, -1.0);
    EXPECT_DOUBLE_EQ(load.seek, 8.0);
    EXPECT_FALSE(load.autoPlay);
    // Showing the timeline also drops the selection among the library resources, exactly once for
    // this seek.
    EXPECT_EQ(delegate.resourceSelectionsCleared, 1);
}

TEST_F(PlayerSyncTest, UndoAndRedoMoveThePlayheadWithTheEdit)
{
    const auto music = std::static_pointer_cast<AudioClip>(place(ClipType::Music, 10000, 0));
    rebuild();
    // Gives the playhead a known place before the group opens; this is the time that undo must
    // bring back.
    previewShowsTimelineAt(1000);
    undoManager().beginUndoGrouping();
    music->setAudioVolume(50);  // the edit: a group with only the playhead's move is no step
    sync().seekPlayerToPositionWithUndoRedoAction(6000);
    undoManager().endUndoGrouping();
    settle();
    EXPECT_EQ(playheadPixel(), px(6000));

    undoManager().undo();
    settle();
    // Both the kept time and the drawn pixel are checked after each direction, since one could be
    // restored without the other.
    EXPECT_EQ(sync().curVernierTime(), 1000);
    EXPECT_EQ(playheadPixel(), px(1000));
    undoManager().redo();
    settle();
    EXPECT_EQ(sync().curVernierTime(), 6000);
    EXPECT_EQ(playheadPixel(), px(6000));
}

TEST_F(PlayerSyncTest, SelectingAClipMovesThePlayheadToItsStartUnlessThePlayheadIsOnIt)
{
    // The clips span 0 to 2000 and 2000 to 4000 ms, so 2000 is the end of the first and the start
    // of the last. A playhead there counts as being on the last clip: selecting the first one
    // sends the preview to 0, while selecting the last one leaves it at 2000.
    const auto first = place(ClipType::Video, 2000, 0);
    const auto last = place(ClipType::Video, 2000, 2000);
    rebuild();
    // {clip, playhead, where the preview is sent}: only the last clip of a track holds its
    // right edge.
    const std::tuple<std::shared_ptr<CommonClip>, qint64, qint64> cases[] = {
        {last, 4000, 4000}, {last, 2000, 2000}, {last, 1000, 2000}, {first, 2000, 0}, {first, 1000, 1000}};
    for (const auto& [clip, playhead, expected] : cases) {
        // Puts the playhead at the case's time without going through the preview, so the load read
        // below comes from the selection.
        controller().vernierCurrrentTime(std::chrono::milliseconds(playhead), px(playhead));
        preview.type = StreamKind::Resource;  // the preview shows a library resource meanwhile
        select(clip);
        controller().clipViewsFocused(viewOf(clip));
        EXPECT_DOUBLE_EQ(preview.loads.last().seek, expected / 1000.0) << playhead;
        EXPECT_FALSE(preview.loads.last().autoPlay);
    }

    // While the timeline plays, a clip elsewhere is played from its start; the playhead on the
    // selected clip changes nothing.
    previewShowsTimelineAt(1000);
    preview.playing = true;
    // Taken after the preview has been set up, so that only loads caused by the two selections are
    // counted.
    const int loads = preview.loads.size();
    select(first);
    controller().clipViewsFocused(viewOf(first));
    // The playhead at 1000 ms lies inside the first clip, so playback goes on undisturbed.
    EXPECT_EQ(preview.loads.size(), loads);
    select(last);
    controller().clipViewsFocused(viewOf(last));
    ASSERT_EQ(preview.loads.size(), loads + 1);
    EXPECT_DOUBLE_EQ(preview.loads.last().seek, 2.0);
    EXPECT_TRUE(preview.loads.last().autoPlay);
}

TEST_F(PlayerSyncTest, TheHandlesShowOnlyForOneSelectedPictureInPictureClipUnderThePausedPlayhead)
{
    const auto pip = place(ClipType::PIPVideo, 3000, 0);
    timeline().autoAdjustPIPTracks();
    ASSERT_TRUE(timeline().addClip(makeClip(ClipType::PIPImage, 3000), {TrackType::PIP, 1}, 0));
    const auto other = timeline().allClipByTrackType({TrackType::PIP, 1}).first();
    // Clears any selection left from adding the clips, so that exactly one is selected once pip is
    // chosen.
    timeline().resetAllFocusClips();
    rebuild();
    previewShowsTimelineAt(1000);
    select(pip);
    sync().updatePIPEditorViewOnMainPlayer();
    settle();
    EXPECT_EQ(delegate.overlayShownAt, QList<qint64>{1000});

    // A second selected clip makes the handles ambiguous: the ones on show are removed and no new
    // ones appear.
    viewOf(other)->setFocus(true);
    const int removals = delegate.overlayRemovals;
    sync().updatePIPEditorViewOnMainPlayer();
    settle();
    EXPECT_EQ(delegate.overlayShownAt.size(), 1);
    EXPECT_EQ(delegate.overlayRemovals, removals + 1);

    // Back to a single selected clip under the playhead, so that playing is the only condition
    // left to keep the handles away.
    viewOf(other)->setFocus(false);
    preview.playing = true;
    sync().updatePIPEditorViewOnMainPlayer();
    settle();
    EXPECT_EQ(delegate.overlayShownAt.size(), 1);
}

TEST_F(PlayerSyncTest, AFrameStepScrollsToThePlayheadAndHoldsTheHeadsForASecond)
{
    place(ClipType::Music, 600000, 0);
    rebuild();
    // Despite its name the method takes a pixel here: the playhead goes to x 1600, right of the
    // shown part, while the tracks stay scrolled to 0.
    sync().flushSeekPositionViewPositionWithTime(1600);
    sync().playerBackOrNextFrame(false);  // back, at the left end: nothing
    EXPECT_EQ(VisibleArea::of(trackArea()).x(), 0);
    EXPECT_FALSE(controller().disableScroll());

    sync().playerBackOrNextFrame(true);
    // A forward step centres the playhead, so the left edge lands half a shown width before pixel
    // 1600.
    const int shownX = 1600 - VisibleArea::of(trackArea()).width() / 2;
    EXPECT_EQ(VisibleArea::of(trackArea()).x(), shownX);
    EXPECT_EQ(VisibleArea::of(ruler()).x(), shownX);
    EXPECT_TRUE(controller().disableScroll());
    // The hold ends by itself after a while, so the test waits for it instead of clearing it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !controller().disableScroll(); }, 3000));
    // The playhead is already visible after the first step, so there is no scroll and no new hold.
    sync().playerBackOrNextFrame(true);  // in view now: nothing
    EXPECT_FALSE(controller().disableScroll());
}

TEST_F(PlayerSyncTest, TheRulerPutsThePlayheadAndThePreviewWhereItIsClicked)
{
    EXPECT_EQ(sync().maxVernierPosition(), 0);
    place(ClipType::Music, 60000, 0);
    rebuild();
    // The last place for the playhead is one below the length, 59999 for 60000 ms; an empty
    // timeline gives 0, not -1.
    EXPECT_EQ(sync().maxVernierPosition(), 59999);
    QTest::mouseClick(&ruler(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 12));
    // The expected time comes from the ruler's own conversion, so the check holds at whichever
    // scale the fixture uses.
    const qint64 time = TimelineRuler::timelineRuler().pixelToTime(300);
    EXPECT_EQ(playheadPixel(), 300);
    EXPECT_EQ(sync().curVernierTime(), time);
    ASSERT_EQ(preview.loads.size(), 1);
    EXPECT_DOUBLE_EQ(preview.loads.first().seek, time / 1000.0);

    // The timeline is loaded now: a click seeks inside it.
    settle();
    QTest::mouseClick(&ruler(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 12));
    // The load count stays at one and a seek is recorded instead, as the preview already holds the
    // timeline.
    EXPECT_EQ(preview.loads.size(), 1);
    ASSERT_EQ(preview.seeks.size(), 1);
    EXPECT_DOUBLE_EQ(preview.seeks.first(), TimelineRuler::timelineRuler().pixelToTime(100) / 1000.0);
    EXPECT_EQ(playheadPixel(), 100);
}

TEST_F(PlayerSyncTest, APressOnEmptyTrackSpaceShowsTheTimelineAtThePlayhead)
{
    const auto clip = place(ClipType::Music, 6000, 0);
    rebuild();
    // Remembers a clip as the start of a shift selection; the press on empty space must forget it.
    controller().setShiftStartClipView(viewOf(clip));
    const QPoint empty(800, 20);  // the video row, right of every clip
    sendMouse(trackArea(), QEvent::MouseButtonPress, empty);
    sendMouse(trackArea(), QEvent::MouseButtonRelease, empty);
    EXPECT_EQ(controller().shiftStartClipView(), nullptr);
    // The preview was not showing the timeline yet, so the first press loads it at the playhead,
    // which is still at 0.
    ASSERT_EQ(preview.loads.size(), 1);
    EXPECT_DOUBLE_EQ(preview.loads.first().seek, 0);

    sendMouse(trackArea(), QEvent::MouseButtonPress, empty);
    sendMouse(trackArea(), QEvent::MouseButtonRelease, empty);
    // The timeline is on show at the playhead by now, so a second press has nothing to load.
    EXPECT_EQ(preview.loads.size(), 1);
}

TEST_F(PlayerSyncTest, ARebuildOfAnUnchangedTimelineLoadsNothing)
{
    place(ClipType::Music, 10040, 0);  // 10.04 s is 10039.99... ms as a double
    rebuild();
    previewShowsTimelineAt(3000);
    // This single load comes from showing the timeline; the rebuild that follows must not add
    // another.
    ASSERT_EQ(preview.loads.size(), 1);
    rebuild();
    EXPECT_EQ(preview.loads.size(), 1);

    // The new clip ends at 22000 ms, so the timeline has really changed and the rebuild loads it
    // again, at the 3 s where the preview stood.
    place(ClipType::Music, 2000, 20000);
    rebuild();
    ASSERT_EQ(preview.loads.size(), 2);
    EXPECT_DOUBLE_EQ(preview.loads.last().seek, 3.0);
}

TEST_F(PlayerSyncTest, ACancelledPressLetsAHeldPlayheadFollowAgain)
{
    const auto clip = place(ClipType::Music, 6000, 0);
    rebuild();
    // A trim holds the playhead and the ruler.
    sync().disableAcceptPlayProcessNotification(true);
    ruler().disablePlayerProcessNotification(true);
    // The clip's geometry is relative to its row, so the row's position is added to get a point in
    // the track area.
    sendMouse(trackArea(), QEvent::MouseButtonPress,
              viewOf(clip)->geometry().center() + viewOf(clip)->parentWidget()->pos());
    QTest::keyClick(&trackArea(), Qt::Key_Escape);
    EXPECT_FALSE(trackArea().isMouseGestureActive());
    EXPECT_FALSE(sync().isAcceptPlayProcessDisabled());
    postPosition(2000, StreamKind::Timeline);
    EXPECT_EQ(playheadPixel(), px(2000));
    EXPECT_EQ(ruler().vernierTime(), 2000);
}

TEST_F(PlayerSyncTest, TheTimelineStopsFollowingAroundAProjectLoad)
{
    place(ClipType::Music, 6000, 0);
    rebuild();
    // One call stops both the playhead and the ruler. The same notice is posted before and after
    // following is switched back on, so the different outcome can only come from that switch.
    sync().removePlayerProgressChangedNotification();
    postPosition(2000, StreamKind::Timeline);
    EXPECT_NE(playheadPixel(), px(2000));
    EXPECT_NE(ruler().vernierTime(), 2000);
    sync().addPlayerProgressChangedNotification();
    postPosition(2000, StreamKind::Timeline);
    EXPECT_EQ(playheadPixel(), px(2000));
    EXPECT_EQ(ruler().vernierTime(), 2000);
}

TEST_F(PlayerSyncTest, ThePlayheadsTimeIsAClipEdgesOwnTime)
{
    controller().setTimelineScaleValue(780);
    EXPECT_EQ(sync().currentVernierTime(), 0);
    place(ClipType::Music, 1010, 0);
    rebuild();
    // The playhead is placed by pixel, and a pixel can cover more than one millisecond. At the
    // clip's right edge the exact 1010 ms must come back, not a time worked out from the pixel.
    sync().flushSeekPositionViewPositionWithTime(px(1010));
    EXPECT_EQ(sync().currentVernierTime(), 1010);
    // Pixel 100 is not at a clip edge, so no clip's time replaces the one found for it.
    sync().flushSeekPositionViewPositionWithTime(100);
    EXPECT_EQ(sync().currentVernierTime(), 120);
}
