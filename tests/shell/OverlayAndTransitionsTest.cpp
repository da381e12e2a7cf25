// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-in-picture overlay over the main window's preview (with a stand-in overlay of a
// fixed extra room) and one transition applied to every clip of the main track.

#include "MainWindowFixture.h"

#include "model/clips/VideoClip.h"
#include "model/project/CommonTrack.h"
#include "platform/DialogService.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerViewController.h"
#include "shell/PIPOverlayHost.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelineViewController.h"

#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <cmath>

namespace {

// Handles that need `room` beyond the picture; every placement is logged.
class StandInOverlay : public PIPOverlay {
public:
    // The list is kept by reference, so placements stay readable in the test after the overlay has
    // been removed, and it must outlive the overlay.
    StandInOverlay(const QMargins& room, QList<qint64>& placements)
        : _room(room), _placements(placements), _view(new QWidget)
    {
    }
    ~StandInOverlay() override { delete _view; }

    QWidget* view() override { return _view; }
    void setMainWndPIPParamFromPlayerCurrentTime(qint64 position, const QRectF&) override
    {
        // Only the position is logged; the picture's rectangle is ignored.
        _placements.append(position);
    }
    QMargins extraRoom() const override { return _room; }

private:
    QMargins _room;
    QList<qint64>& _placements;
    // The view becomes a child of the player view, which may delete it first. The guarded pointer
    // is then null, and the delete in the destructor does nothing.
    QPointer<QWidget> _view;
};

TEST(PIPOverlayRules, TheOverlayIsWantedOnlyOnAStillTimelineWithThePlayheadOnTheSelectedClip)
{
    using Situation = PIPOverlayHost::Situation;
    // Builds a situation in which the overlay is wanted if the playhead is on the clip, which runs
    // from 1000 to 1000 + 2000 = 3000. Both ends count as on the clip, 999 and 3001 do not.
    const auto at = [](qint64 current) {
        Situation s;
        s.previewHoldsTimeline = true;
        s.pipClipSelected = true;
        s.clipPosition = 1000;
        s.clipDuration = 2000;
        s.current = current;
        return s;
    };
    EXPECT_TRUE(PIPOverlayHost::isWanted(at(1000)));
    EXPECT_TRUE(PIPOverlayHost::isWanted(at(2000)));
    EXPECT_TRUE(PIPOverlayHost::isWanted(at(3000)));
    EXPECT_FALSE(PIPOverlayHost::isWanted(at(999)));
    EXPECT_FALSE(PIPOverlayHost::isWanted(at(3001)));
    // This and the next two situations each spoil one condition of a wanted overlay, so a failure
    // names the condition that was missed.
    Situation playing = at(2000);
    playing.playing = true;
    EXPECT_FALSE(PIPOverlayHost::isWanted(playing));
    Situation resource = at(2000);
    resource.previewHoldsTimeline = false;
    EXPECT_FALSE(PIPOverlayHost::isWanted(resource));
    Situation other = at(2000);
    other.pipClipSelected = false;
    EXPECT_FALSE(PIPOverlayHost::isWanted(other));
}

TEST(PIPOverlayRules, TheAreaGrowsForTheTurnedBoxAndTheOverlayCoversPictureAndRoom)
{
    // 16:9: a picture 600 wide at the left edge of a 600 by 340 view; room left 60, top 20,
    // right 10, bottom 30.
    const QMargins room(60, 20, 10, 30);
    // The picture fills the width, so both side rooms are added in full: 600 + 60 + 10 = 670. The
    // height grows by the 20 + 30 of room and a further 15.
    EXPECT_EQ(PIPOverlayHost::grownArea(QSize(600, 340), 600, room), QSize(600 + 60 + 10, 340 + 50 + 15));
    // At 16:9 a width of 600 gives a height of 337.5, and centring in 340 leaves 1.25 above.
    const QRectF picture(0, 1.25, 600, 337.5);
    EXPECT_EQ(PIPOverlayHost::pictureShift(picture, room), QPoint(60, 20));
    const QRectF moved = picture.translated(60, 20);
    // The overlay starts 60 left of and 20 above the moved picture, which brings it back to x = 0
    // and y = 1.25, and measures 670 by 337.5 + 50 = 387.5.
    EXPECT_EQ(PIPOverlayHost::overlayFrame(moved, room), QRectF(0, 1.25, 670, 387.5).toRect());

    // 4:3: the picture stands 73 pixels in, more than the left room; nothing above or below.
    // The area holds the picture and the overlay over it and its room.
    const QMargins wide(60, 0, 120, 0);
    // The gap of (600 - 454) / 2 = 73 already holds the left room of 60, so the gap counts there,
    // while on the right the room of 120 exceeds it: 647 in all. With no room above or below the
    // height stays at 340.
    EXPECT_EQ(PIPOverlayHost::grownArea(QSize(600, 340), 454, wide), QSize(454 + 73 + 120, 340));
    const QRectF narrow(73.3, 0, 453.3, 340);
    // The left room fits into the gap, so the picture need not move.
    EXPECT_EQ(PIPOverlayHost::pictureShift(narrow, wide), QPoint(0, 0));
    // 73.3 - 60 = 13.3 for the left edge and 453.3 + 60 + 120 = 633.3 for the width, so the
    // overlay ends at about 646.6, within the area of 647.
    EXPECT_EQ(PIPOverlayHost::overlayFrame(narrow, wide), QRectF(13.3, 0, 633.3, 340).toRect());
    EXPECT_GE(PIPOverlayHost::grownArea(QSize(600, 340), 454, wide).width(),
              PIPOverlayHost::overlayFrame(narrow, wide).right());
    // No room at all: the area stays as it is.
    EXPECT_EQ(PIPOverlayHost::grownArea(QSize(600, 340), 600, QMargins()), QSize(600, 340));
    EXPECT_EQ(PIPOverlayHost::grownArea(QSize(600, 340), 454, QMargins()), QSize(600, 340));
}

class OverlayHostingTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The maker reads the fixture's room when an overlay is made, and each overlay logs into
        // the same list.
        controller().pipOverlay().setMaker(
            [this](PIPOverlayHost&) { return std::make_unique<StandInOverlay>(room, placements); });
        timeline().resetAllFocusClips();
        pip = place(ClipType::PIPVideo, 4000, 0);
        place(ClipType::Video, 6000);
        // Placed clips come selected, so the selection is cleared and then given to the
        // picture-in-picture clip alone.
        timeline().resetAllFocusClips();
        pip->setFocus(true);
        postProjectChanged(true);
        // 2000 lies within that clip, which runs from 0 to 4000, as the overlay requires.
        timelineArea().playerSync().seekPlayerToPosition(2000, false);
        // The preview loads the timeline asynchronously. Until it holds the timeline and has
        // nothing pending, the overlay would not be wanted and the tests would fail by chance.
        ASSERT_TRUE(testsupport::waitUntil([] {
            return preview().currentPlayResourceType() == StreamKind::Timeline && !preview().hasPendingResource();
        }));
    }

    static PlayerViewController& preview() { return *controller().playerViewController(); }
    static TimelineViewController& timelineArea() { return *controller().timelineViewController(); }
    // Asked anew each time, because the host drops and remakes the overlay; it is null while there
    // is none.
    static PIPOverlay* overlay() { return controller().pipOverlay().overlay(); }

    QMargins room{60, 20, 10, 30};
    QList<qint64> placements;
    std::shared_ptr<CommonClip> pip;
};

TEST_F(OverlayHostingTest, TheOverlayLiesOverThePictureOfAStillTimelineAndNotInFullScreen)
{
    controller().pipOverlay().checkIsNeedToAddPIP();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->view()->parentWidget(), preview().playerView());
    // Before the host is told to make room, the overlay covers just the picture.
    EXPECT_EQ(overlay()->view()->geometry(), preview().playerFrameRect().toRect());
    ASSERT_FALSE(placements.isEmpty());
    EXPECT_EQ(placements.last(), timelineArea().playerSync().currentVernierTime());

    controller().preview().PlayerWillEnterFullScreen();
    EXPECT_EQ(overlay(), nullptr);
    // The clip and playhead still call for an overlay here, so full screen alone must keep it
    // away.
    controller().pipOverlay().checkIsNeedToAddPIP();
    EXPECT_EQ(overlay(), nullptr);
    controller().preview().playerWillExitFullScreen();
    // The test asks for the check itself after leaving full screen.
    controller().pipOverlay().checkIsNeedToAddPIP();
    EXPECT_NE(overlay(), nullptr);

    // Another clip selected: the overlay goes.
    timeline().resetAllFocusClips();
    // The notice alone has to remove the overlay; no explicit check follows.
    postProjectChanged(true);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(OverlayHostingTest, ThePlayerAreaGrowsForTheTurnedBoxAndShrinksWhenTheOverlayGoes)
{
    controller().pipOverlay().checkIsNeedToAddPIP();
    ASSERT_NE(overlay(), nullptr);
    PIPOverlayHost& host = controller().pipOverlay();
    const QSize bounds = preview().playerScrollView()->viewport()->size();
    // Taken before the area grows, because the expected shift and overlay frame are worked out
    // from the picture's old place.
    const QRectF before = preview().playerFrameRect();
    host.needCheckScrollViewVisibleRect();
    host.needToChangeRotateZoomViewAndSuperViewFrameFrame();

    // The picture's width is rounded up, as in 453.3 to 454, so that the area is not a fraction
    // too narrow.
    const QSize area = PIPOverlayHost::grownArea(bounds, int(std::ceil(before.width())), room);
    EXPECT_EQ(preview().playerView()->size(), area);
    const QPoint shift = PIPOverlayHost::pictureShift(before, room);
    EXPECT_EQ(preview().playerFrameRect(), before.translated(shift));
    EXPECT_EQ(overlay()->view()->geometry(), PIPOverlayHost::overlayFrame(before.translated(shift), room));
    // The host must report the picture where it is now, not where it was before the shift.
    EXPECT_EQ(host.playerRect(), preview().playerFrameRect());

    controller().pipOverlay().removePIPRotateZoomViewFromMainWndPlayer();
    EXPECT_EQ(overlay(), nullptr);
    // Without an overlay the player view returns to the size of the visible area.
    EXPECT_EQ(preview().playerView()->size(), bounds);
}

// Alerts are recorded, never shown.
class FakeDialogs : public platform::DialogService {
public:
    void showAlert(const platform::AlertText& alert) override
    {
        // Joins message, details and button with bars, so a test can compare the whole alert as
        // one string.
        alerts.append(alert.message + QLatin1Char('|') + alert.informative + QLatin1Char('|') + alert.button);
    }
    QString chooseFolder(const platform::PanelStart&) override { return {}; }

    QStringList alerts;
};

class TransitionForAllTest : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        LibraryWindowFixture::SetUp();
        platform::DialogService::install(&dialogs);
        transitions = timeline().allResourcesByType(ResourceType::Transition);
        // The tests use the first two entries as the old and the new transition, so setup stops
        // here if there are fewer.
        ASSERT_GE(transitions.size(), 2);
    }
    void TearDown() override
    {
        // Withdrawn before the fixture is torn down, because the service is a member that is about
        // to be destroyed.
        platform::DialogService::install(nullptr);
        LibraryWindowFixture::TearDown();
    }
    static QList<std::shared_ptr<VideoClip>> mainClips()
    {
        QList<std::shared_ptr<VideoClip>> clips;
        // The cast is unchecked and relies on the main track holding video clips, which is what
        // placeClips() puts there.
        for (const std::shared_ptr<CommonClip>& clip : timeline().allClipByTrackType({TrackType::Video, 0}))
            clips.append(std::static_pointer_cast<VideoClip>(clip));
        return clips;
    }
    static QList<int64_t> durations()
    {
        QList<int64_t> result;
        for (const auto& clip : mainClips())
            result.append(clip->transitionDuration());
        return result;
    }
    void placeClips()
    {
        // The three clips lie end to end, from 0 to 20000, 26000 and 29000.
        place(ClipType::Video, 20000, 0);
        place(ClipType::Video, 6000, 20000);
        place(ClipType::Video, 3000, 26000);
        // Clears what placing may have registered, so the undo checks see the transition change
        // alone.
        undoManager().removeAllActions();
    }

    FakeDialogs dialogs;
    CommonResourceList transitions;
};

TEST_F(TransitionForAllTest, EveryClipGetsTheTransitionInOneUndoStep)
{
    placeClips();
    controller().addTransitionApplyToAllTimeLine(transitions[1], false);
    // Lengths differ by clip: 3000 for the first, which lasts 20000, and 1500 for those of 6000
    // and 3000.
    EXPECT_EQ(durations(), (QList<int64_t>{3000, 1500, 1500}));
    for (const auto& clip : mainClips())
        EXPECT_EQ(clip->transitionResource()->name(), transitions[1]->name());
    ASSERT_TRUE(undoManager().canUndo());
    undoManager().undo();
    EXPECT_EQ(durations(), (QList<int64_t>{0, 0, 0}));
    // One undo emptied the stack, so the three changes were registered as a single step.
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_TRUE(dialogs.alerts.isEmpty());
}

TEST_F(TransitionForAllTest, ClipsThatHadATransitionKeepItsLength)
{
    placeClips();
    // Gives the middle clip an earlier transition with a length of 800, unlike the 1500 it would
    // get as a new one.
    mainClips()[1]->setTransitionResource(transitions[0]);
    mainClips()[1]->setTransitionDuration(800);
    controller().addTransitionApplyToAllTimeLine(transitions[1], false);
    // The middle clip keeps 800 but takes the new transition, while its neighbours get the usual
    // lengths.
    EXPECT_EQ(durations(), (QList<int64_t>{3000, 800, 1500}));
    EXPECT_EQ(mainClips()[1]->transitionResource()->name(), transitions[1]->name());
}

TEST_F(TransitionForAllTest, RandomGivesEachClipATransitionOfTheList)
{
    placeClips();
    // With random choice no transition is passed in; the second argument makes the controller pick
    // one for each clip.
    controller().addTransitionApplyToAllTimeLine(nullptr, true);
    QStringList names;
    for (const auto& transition : transitions)
        names.append(transition->name());
    for (const auto& clip : mainClips()) {
        ASSERT_NE(clip->transitionResource(), nullptr);
        // The pick cannot be foreseen, so the test accepts any name from the list; the lengths
        // remain fixed.
        EXPECT_TRUE(names.contains(clip->transitionResource()->name()));
    }
    EXPECT_EQ(durations(), (QList<int64_t>{3000, 1500, 1500}));
}

TEST_F(TransitionForAllTest, AnEmptyMainTrackShowsTheAlertAndChangesNothing)
{
    // A music clip leaves the main track empty although the timeline is not.
    place(ClipType::Music, 3000);
    undoManager().removeAllActions();
    controller().addTransitionApplyToAllTimeLine(transitions[0], false);
    // Stops the test if no alert came, before the first entry is read.
    ASSERT_EQ(dialogs.alerts.size(), 1);
    EXPECT_EQ(dialogs.alerts[0], QStringLiteral("Unable to add Transition|Please load enough media to Timeline before "
                                                "adding a Transition.|OK"));
    // The refusal must not leave an empty step for the user to undo.
    EXPECT_FALSE(undoManager().canUndo());
}

}  // namespace
