// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineStage.h"
#include "TimelineTestSupport.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/TimelineView.h"
#include "timeline/TrackView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using timelinetest::TimelineStage;

// Drives the timeline view with mouse and keyboard events against a fake controller and checks
// which calls reach it, in what order. The fake writes each call as a short string such as
// "focus:a+", so one list shows both the calls and their arguments; tests clear it between steps
// to look at one step alone. Its accept and permit switches let a test refuse the mouse or the
// commands. The stage owns the view and the controller, and the two references are bound to it, so
// it has to be declared before them. The tests that abandon a gesture also check that no grab,
// ghost or cursor outlives it.
class TimelineMouseTest : public ::testing::Test {
protected:
    TimelineStage stage;
    timelinetest::FakeTimelineController& controller = stage.controller;
    TimelineView& view = *stage.view;
};

TEST_F(TimelineMouseTest, APressOnEmptySpaceClearsTheSelectionAndTheBandSelectsWhatItTouches)
{
    stage.addClip(TrackType::Video, 0, "a", 100, 200, true);
    stage.addClip(TrackType::Effect, 0, "b", 400, 100);
    stage.addClip(TrackType::Music, 0, "c", 100, 100);
    stage.press({50, 40});
    // The press itself already clears the selection, before it is known whether a band will
    // follow. Clip a was selected by the set-up and loses that here.
    EXPECT_EQ(controller.calls, (Calls{"reset", "timelineFocus"}));
    EXPECT_TRUE(view.isMouseGestureActive());
    controller.calls.clear();

    // The band spans x from 50 to 450 and y from 40 to 80. It meets a (100 to 300) and b (400 to
    // 500), while c lies on a lower row. Each step reports every clip, with + for touched and -
    // for not touched.
    stage.moveTo({450, 80});
    EXPECT_EQ(controller.calls, (Calls{"focus:a+", "focus:b+", "focus:c-"}));
    EXPECT_EQ(view.draggingRect(), QRect(50, 40, 400, 40));
    EXPECT_EQ(timelinetest::grabImage(view).pixel(51, 40), qRgb(255, 255, 255)) << "the band is drawn";
    controller.calls.clear();

    // The pointer crosses to the other side of the press point, so the rectangle has to be turned
    // round: from (50, 40) to (20, 10) it starts at (20, 10) and measures 30 by 30. A negative
    // size would touch nothing and draw nothing.
    stage.moveTo({20, 10});
    EXPECT_EQ(controller.calls, (Calls{"focus:a-", "focus:b-", "focus:c-"}));
    EXPECT_EQ(view.draggingRect(), QRect(20, 10, 30, 30));

    stage.release({20, 10});
    EXPECT_TRUE(view.draggingRect().isEmpty());
    EXPECT_FALSE(view.isMouseGestureActive());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(TimelineMouseTest, AClickGoesToTheClipAndADoubleClickToTheClipAlone)
{
    ClipView* clip = stage.addClip(TrackType::Audio, 0, "a", 100, 200);
    stage.press({150, 260});
    // The press selects the clip, but setFocusView waits for the release, since until then the
    // press could still become a drag.
    EXPECT_EQ(controller.calls, Calls{"focus:a+"});
    EXPECT_EQ(view.mouseDownClipView(), clip);
    EXPECT_TRUE(view.isMouseDownOnClip());
    stage.release({150, 260});
    EXPECT_EQ(controller.calls, (Calls{"focus:a+", "setFocusView:a"}));
    EXPECT_FALSE(view.isMouseDownOnClip());
    controller.calls.clear();

    // Press, release, double click, release: the double click edits and starts no gesture.
    QTest::mouseDClick(stage.window(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 260));
    // The first entry comes from the ordinary click that opens the double click; its press adds no
    // call because the clip is already selected. The double click then reduces the selection to
    // this clip before it asks for the editor.
    EXPECT_EQ(controller.calls, (Calls{"setFocusView:a", "reset", "focus:a+", "edit"}));
    EXPECT_FALSE(view.isMouseGestureActive());
}

TEST_F(TimelineMouseTest, SelectedClipsAreAskedFirst)
{
    // Two clips overlap on the title row; the selected one takes the press although it comes
    // later in the list.
    ClipView* below = stage.addClip(TrackType::Title, 0, "below", 100, 200);
    // The clips cover 100 to 300 and 150 to 350, so x = 200 lies in both, and only the selection
    // can decide for the later one.
    ClipView* above = stage.addClip(TrackType::Title, 0, "above", 150, 200, true);
    stage.press({200, 230});
    EXPECT_EQ(view.mouseDownClipView(), above);
    stage.release({200, 230});
    // With neither clip selected the list order decides again, and the first one added takes the
    // press.
    above->setFocus(false);
    stage.press({200, 230});
    EXPECT_EQ(view.mouseDownClipView(), below);
    stage.release({200, 230});
}

TEST_F(TimelineMouseTest, HoverReachesOnlyASelectedClipUnderThePointer)
{
    ClipView* selected = stage.addClip(TrackType::Video, 0, "a", 100, 200, true);
    ClipView* other = stage.addClip(TrackType::Video, 0, "b", 300, 200);
    // This is 5 pixels inside the left edge at x = 100, close enough to arm a trim of the start.
    stage.moveTo({105, 30});
    EXPECT_EQ(selected->dragType(), ClipView::LeftTrim);
    // Armed by hand to imitate a state left from earlier. The next hover has to clear it even
    // though the pointer is over this very clip, because the clip is not selected.
    other->setDragType(ClipView::RightTrim);
    stage.moveTo({350, 30});
    EXPECT_EQ(selected->dragType(), ClipView::NoDrag);
    EXPECT_EQ(other->dragType(), ClipView::NoDrag) << "an unselected clip is not armed";
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);

    // The two hovers that follow, at 290 and 292, are both near the right edge at 300. Only the
    // second arms the trim, as by then the recording has ended.
    view.startAudioRecord();  // while ghosts show, hover does nothing
    stage.moveTo({290, 30});
    EXPECT_EQ(selected->dragType(), ClipView::NoDrag);
    view.audioRecordFinished();
    stage.moveTo({292, 30});
    EXPECT_EQ(selected->dragType(), ClipView::RightTrim);
}

TEST_F(TimelineMouseTest, AContextClickOnEmptySpaceAsksForTheMenuOfNoClip)
{
    stage.addClip(TrackType::Audio, 0, "a", 100, 200);
    QTest::mouseClick(stage.window(), Qt::RightButton, Qt::NoModifier, QPoint(50, 260));
    EXPECT_EQ(controller.calls, Calls{"menu:none"});
    controller.calls.clear();
    QTest::mouseClick(stage.window(), Qt::RightButton, Qt::NoModifier, QPoint(150, 260));
    // A context click on an unselected clip first makes it the only selected one, so that the
    // menu's commands apply to the clip under the pointer.
    EXPECT_EQ(controller.calls, (Calls{"reset", "focus:a+", "menu:a"})) << "the clip view's own menu";
    controller.calls.clear();

    // Both buttons are tried: a refused press must call nothing and must not start a gesture that
    // would then wait for a release.
    controller.accept = false;
    QTest::mouseClick(stage.window(), Qt::RightButton, Qt::NoModifier, QPoint(50, 260));
    QTest::mouseClick(stage.window(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 260));
    EXPECT_EQ(controller.calls, Calls{}) << "an open editor blocks the timeline";
    EXPECT_FALSE(view.isMouseGestureActive());
}

TEST_F(TimelineMouseTest, DeleteAndBackspaceDeleteWhenTheControllerAllows)
{
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Delete);
    // An unrelated key is sent as well, so the two calls expected below can only come from
    // Backspace and Delete.
    QTest::keyClick(&view, Qt::Key_A);
    EXPECT_EQ(controller.calls, (Calls{"delete", "delete"}));
    controller.calls.clear();
    controller.permit = false;
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(controller.calls, Calls{});
}

TEST_F(TimelineMouseTest, EditCommandsRunByTheirStandardShortcutsWhenAllowed)
{
    struct Case {
        TimelineView::EditCommand command;
        QKeySequence::StandardKey key;
        const char* call;
    };
    const Case cases[] = {
        {TimelineView::EditCommand::Copy, QKeySequence::Copy, "copy"},
        {TimelineView::EditCommand::Cut, QKeySequence::Cut, "cut"},
        {TimelineView::EditCommand::Paste, QKeySequence::Paste, "paste"},
        {TimelineView::EditCommand::SelectAll, QKeySequence::SelectAll, "selectAll"},
        {TimelineView::EditCommand::Delete, QKeySequence::Delete, "delete"},
    };
    view.setFocus();
    for (const Case& c : cases) {
        QAction* action = view.editAction(c.command);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), QKeySequence(c.key));
        // A standard shortcut may have several key combinations depending on the platform; the
        // first one of the action's own shortcut is pressed, which keeps the test independent of
        // the platform.
        const QKeyCombination keys = action->shortcut()[0];
        controller.permit = true;
        controller.calls.clear();
        QTest::keyClick(&view, keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(controller.calls, Calls{c.call});
        EXPECT_TRUE(action->isEnabled());

        // Permission is withdrawn after the command has worked once, so an enabled state kept from
        // that run would show up here. The action is also triggered directly, since a menu can
        // reach it without the shortcut.
        controller.permit = false;
        controller.calls.clear();
        QTest::keyClick(&view, keys.key(), keys.keyboardModifiers());
        action->trigger();
        EXPECT_EQ(controller.calls, Calls{}) << c.call;
        EXPECT_FALSE(action->isEnabled()) << c.call;
    }
    // An action that does not belong to the view is refused even while the controller permits
    // commands.
    QAction foreign;
    controller.permit = true;
    EXPECT_FALSE(view.validateUserInterfaceItem(&foreign));
}

// Each way a press can end without its release ends it once, with a cancel to the controller,
// and leaves no ghost, grab or gesture cursor behind.
TEST(TimelineGestureEnd, EveryWayOutOfAMoveEndsItOnceWithACancel)
{
    struct Way {
        const char* name;
        std::function<void(TimelineStage&)> leave;
    };
    const Way ways[] = {
        {"Escape", [](TimelineStage& stage) { QTest::keyClick(stage.view, Qt::Key_Escape); }},
        {"keyboard focus taken",
         [](TimelineStage& stage) {
             auto* field = new QLineEdit(&stage.area);
             field->show();
             field->setFocus();
         }},
        {"window deactivated",
         [](TimelineStage& stage) {
             // The event is sent straight to the view, so the test does not depend on a window
             // manager really changing the active window.
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(stage.view, &deactivate);
         }},
        {"view hidden", [](TimelineStage& stage) { stage.view->hide(); }},
        {"release lost",
         [](TimelineStage& stage) {
             // A move with no button held tells the view that the release went elsewhere, for
             // instance while another window had the mouse.
             timelinetest::sendMouse(*stage.view, QEvent::MouseMove, {300, 260}, true);
         }},
        {"grab taken",
         [](TimelineStage& stage) {
             // Another widget takes the mouse in the middle of the move, and the view finds out at
             // the next move event. The grab is given back afterwards, so the check for a
             // remaining grabber further down speaks only of the view.
             auto* other = new QWidget(&stage.area);
             other->show();
             other->grabMouse();
             timelinetest::sendMouse(*stage.view, QEvent::MouseMove, {300, 260});
             other->releaseMouse();
         }},
        {"view destroyed", [](TimelineStage& stage) { delete stage.area.takeWidget(); }},
    };
    for (const Way& way : ways) {
        // A new stage for every way, because some of them hide or destroy the view.
        TimelineStage stage;
        stage.addClip(TrackType::Audio, 0, "a", 100, 200, true);
        stage.addClip(TrackType::Music, 0, "b", 100, 200, true);
        stage.press({150, 260});
        stage.moveTo({200, 260});
        // Two selected clips are dragged together, giving two ghosts. These checks make sure that
        // a move is really under way before it is interrupted.
        ASSERT_TRUE(stage.controller.isMoving) << way.name;
        ASSERT_EQ(stage.view->dragFlagViews().size(), 2) << way.name;
        // Becomes null when the view is destroyed, so the checks on the view at the end are
        // skipped in that case and the pointer is never used after the deletion.
        QPointer<TimelineView> view = stage.view;
        way.leave(stage);
        // The late release arrives after the gesture was cancelled. It must not bring a second
        // cancel, a finished move or a deletion.
        stage.release({200, 260});
        EXPECT_EQ(stage.controller.callsStartingWith("cancel").size(), 1u) << way.name;
        EXPECT_TRUE(stage.controller.callsStartingWith("moved").empty()) << way.name;
        EXPECT_TRUE(stage.controller.callsStartingWith("deleteMoved").empty()) << way.name;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << way.name;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << way.name;
        if (view) {
            EXPECT_TRUE(view->dragFlagViews().isEmpty()) << way.name;
            EXPECT_FALSE(view->isMouseGestureActive()) << way.name;
            EXPECT_FALSE(view->isAutoScrolling()) << way.name;
        }
    }
}

TEST_F(TimelineMouseTest, ACancelledTrimTakesItsFlagAwayAndReportsNoTrim)
{
    ClipView* clip = stage.addClip(TrackType::Audio, 0, "a", 100, 200, true);
    // Gives the end room to move to the right; the drag from 295 to 330 needs 35 pixels of it.
    clip->setMaxRigthTrimPixel(100);
    stage.moveTo({295, 260});
    ASSERT_EQ(clip->dragType(), ClipView::RightTrim);
    stage.press({295, 260});
    stage.moveTo({330, 260});
    // Confirms that the trim has started, so that Escape has something to cancel.
    ASSERT_TRUE(clip->clipIsTrimming());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(clip->clipIsTrimming());
    EXPECT_EQ(clip->dragType(), ClipView::NoDrag);
    // The button comes up only after Escape. The cancel must stay the only report, with no
    // finished trim after it.
    stage.release({330, 260});
    EXPECT_EQ(controller.callsStartingWith("cancel").size(), 1u);
    EXPECT_TRUE(controller.callsStartingWith("trimmed").empty());
}

TEST_F(TimelineMouseTest, AReleasedTrimIsReported)
{
    ClipView* clip = stage.addClip(TrackType::Audio, 0, "a", 100, 200, true);
    clip->setMaxRigthTrimPixel(100);
    stage.moveTo({295, 260});
    // The hover before this press is needed, as it is what arms the trim; the same press on a clip
    // that is not armed would not pull its edge.
    stage.press({295, 260});
    stage.moveTo({330, 260});
    stage.release({330, 260});
    EXPECT_EQ(controller.callsStartingWith("trimmed"), Calls{"trimmed:a"});
    EXPECT_FALSE(clip->clipIsTrimming());
}

// The controller takes the moved clips' views off the track area at the first drag step and
// may rebuild every row; the pressed view lives on (hidden) until the press ends, so every
// later drag step and the release still reach the gesture.
TEST_F(TimelineMouseTest, ViewsTakenOffDuringAPressLiveUntilItEnds)
{
    // Guarded pointers show whether the clip's view and its row still exist, without touching them
    // after they are deleted.
    QPointer<ClipView> pressed = stage.addClip(TrackType::Audio, 0, "a", 100, 200, true);
    QPointer<TrackView> row = stage.row(TrackType::Audio);
    stage.press({150, 260});
    stage.moveTo({160, 260});
    ASSERT_TRUE(controller.isMoving);
    // Takes away every row in the middle of the move, as a rebuild would. Deferred deletions are
    // then carried out by hand, because without a running event loop they would stay queued and
    // the views would seem to survive for the wrong reason.
    view.setArrTrackViews({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(pressed.isNull());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_FALSE(row.isNull());
    stage.moveTo({180, 260});
    stage.moveTo({200, 260});
    // The steps are those to 160, 180 and 200, so the two made after the rows were taken off count
    // as well.
    EXPECT_EQ(controller.moveSteps, 3);
    stage.release({200, 260});
    EXPECT_EQ(controller.callsStartingWith("moved").size(), 1u);
    // With the press over nothing holds the old views any longer, and this second round of
    // deferred deletions has to remove both the clip's view and its row. Otherwise each rebuild
    // during a drag would leave views behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pressed.isNull());
    EXPECT_TRUE(row.isNull());
}

}  // namespace
