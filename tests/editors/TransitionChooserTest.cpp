// SPDX-License-Identifier: GPL-3.0-or-later
// The transition chooser over the built-in library: the grid and the typed length, the
// limits of a length, "Apply duration to all", Random, a pick, one undo step per opening,
// and clips it refuses.

#include "EditedMarks.h"
#include "InspectorFixture.h"
#include "SavedProject.h"

#include "editors/DurationFields.h"
#include "editors/TransitionEditViewCtrl.h"
#include "engine/EngineFactories.h"
#include "library/ResourceListView.h"
#include "model/clips/VideoClip.h"
#include "model/project/CommonTrack.h"
#include "toolkit/TQPopoverWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

// A fresh project (`Project`) with the skin slices loaded and a main window shown, and the
// chooser opened on a clip the way the main window opens it: above the transition's box, its
// popover a window of the main window.
template <class Project>
class TransitionChooserOn : public Project {
protected:
    // The skin slices are loaded before any widget is shown. Waiting until the main window is
    // exposed matters because later steps move the activation between it and the popover.
    void SetUp() override
    {
        ASSERT_TRUE(editorstest::loadSkinSlices());
        Project::SetUp();
        mainWindow.setGeometry(100, 100, 800, 600);
        mainWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    }
    void TearDown() override
    {
        delete _popover;  // closes the chooser's undo group while the project is still there
        Project::TearDown();
    }

    // Selects `clip` and opens the chooser on it, shown and active; null when it refuses.
    TransitionEditViewCtrl* open(const std::shared_ptr<CommonClip>& clip)
    {
        // An earlier popover goes first, so a test may open the chooser repeatedly without two
        // undo groups overlapping. This also makes a chooser pointer returned by an earlier call
        // invalid.
        delete _popover;
        // Clearing the focus leaves `clip` as the sole selection, which is what the chooser works
        // on.
        Project::timeline().resetAllFocusClips();
        Project::timeline().setClipFocus(clip, true, true);
        auto* chooser = new TransitionEditViewCtrl(&mainWindow);
        // A refusal shows here, before anything is on screen. The popover is deleted at once and
        // never stored, so null is all the caller gets.
        if (!chooser->initTransitionRes()) {
            delete chooser->popoverWindow();
            return nullptr;
        }
        _popover = chooser->popoverWindow();
        chooser->openDurationWindow(QRect(mainWindow.mapToGlobal(QPoint(300, 500)), QSize(20, 40)));
        // Key presses and the tests that turn to another window need the popover to be the active
        // one first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(_popover));
        return chooser;
    }

    // Types `text` into a field in place of what it holds and presses Return.
    static void type(TransitionEditViewCtrl& chooser, DurationFields::Field which, const QString& text)
    {
        QLineEdit* field = chooser.durationFields()->field(which);
        field->setFocus();
        // Selecting everything makes the typed text replace the old digits instead of joining
        // them.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static void pick(TransitionEditViewCtrl& chooser, int index)
    {
        ResourceListView* grid = chooser.transListView();
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rectOfIndex(index).center().toPoint());
    }

    QWidget mainWindow;

private:
    // The pointer clears itself when the popover is deleted elsewhere, so the deletes in `open`
    // and `TearDown` are harmless in that case.
    QPointer<TQPopoverWindow> _popover;
};

class TransitionChooser : public TransitionChooserOn<LibraryFixture> {
protected:
    // Three 4 s main-track clips; the first two with a 1 s transition.
    void placeClips()
    {
        // The starts are 0, 4000 and 8000, so the clips touch and the first two each have a
        // neighbour to pass into.
        for (int index = 0; index < 3; ++index)
            clips.append(std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000, int64_t{index} * 4000)));
        const CommonResourceList transitions = timeline().allResourcesByType(ResourceType::Transition);
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_GE(transitions.size(), 3);
        for (int index = 0; index < 2; ++index) {
            // Index 1 is used so that a chooser falling back to the first cell would be noticed.
            // Setting the length after the transition leaves it at 1000 whatever length the
            // transition brings along.
            clips[index]->setTransitionResource(transitions[1]);
            clips[index]->setTransitionDuration(1000);
        }
        timeline().sortVideoTrackClips();
    }
    QList<std::shared_ptr<VideoClip>> clips;
};

// A project whose resource library did not start: no transitions to choose from.
class TransitionChooserWithoutLibrary : public TransitionChooserOn<TimelineFixture> {
protected:
    void SetUp() override
    {
        // The project is set up first; the library is then started again with an empty factory,
        // which leaves it without transitions.
        TransitionChooserOn::SetUp();
        CommonTimeline::setResourceLibFactory({});
        timeline().initNLEResourceLib();
    }
    void TearDown() override
    {
        TransitionChooserOn::TearDown();
        // The factory is shared by the whole process, so it has to be put back or later tests
        // would run without a library.
        CommonTimeline::setResourceLibFactory(CreateNLEResourceLibInstance);
    }
};

}  // namespace

TEST_F(TransitionChooser, OpensOnTheClipsTransitionAndLength)
{
    placeClips();
    TransitionEditViewCtrl* chooser = open(clips[0]);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->originTransitionIndex(), 1);
    EXPECT_EQ(chooser->transListView()->focusIndex(), 1);
    EXPECT_EQ(chooser->durationFields()->timeValue(), 1000);
    EXPECT_EQ(chooser->maxDuration(), clips[0]->maxTransitionDuration());
}

TEST_F(TransitionChooser, ALengthIsCutToTheMaximumAndRaisedToOneFrame)
{
    placeClips();
    TransitionEditViewCtrl& chooser = *open(clips[0]);
    const int64_t longest = clips[0]->maxTransitionDuration();
    // 59 seconds is far more than a 4 s clip can give. Both the clip and the fields must end at
    // the maximum, so that the fields never show a length the clip does not have.
    type(chooser, DurationFields::Seconds, QStringLiteral("59"));
    EXPECT_EQ(clips[0]->transitionDuration(), longest);
    EXPECT_EQ(chooser.durationFields()->timeValue(), longest);
    // Zero is raised to one frame, which the frames field shows as 01.
    type(chooser, DurationFields::Seconds, QStringLiteral("0"));
    EXPECT_EQ(clips[0]->transitionDuration(), TransitionEditViewCtrl::kMinDuration);
    EXPECT_EQ(chooser.durationFields()->field(DurationFields::Frames)->text(), QStringLiteral("01"));
    // With the box off, the neighbour keeps its second.
    EXPECT_EQ(clips[1]->transitionDuration(), 1000);
}

TEST_F(TransitionChooser, ApplyToAllCapsEachClipAndTurnsTheBoxOff)
{
    placeClips();
    clips[1]->rightTrimTime(-3000);  // 1 s long: its transition may be half a second
    TransitionEditViewCtrl& chooser = *open(clips[0]);
    chooser.applyToAllBox()->setChecked(true);
    // Each clip is held to its own maximum: the typed second may stand on the first clip but is
    // too long for the trimmed one.
    type(chooser, DurationFields::Seconds, QStringLiteral("1"));
    EXPECT_EQ(clips[0]->transitionDuration(), std::min<int64_t>(1000, clips[0]->maxTransitionDuration()));
    EXPECT_EQ(clips[1]->transitionDuration(), clips[1]->maxTransitionDuration());
    EXPECT_LT(clips[1]->transitionDuration(), 1000);
    // The box applies to one length only; once that is spread, it has to be ticked again.
    EXPECT_FALSE(chooser.applyToAllBox()->isChecked());
}

TEST_F(TransitionChooser, RandomWithTheBoxOffChangesTheSelectedClipAndCloses)
{
    placeClips();
    const auto before = clips[1]->transitionResource();
    TransitionEditViewCtrl& chooser = *open(clips[0]);
    QTest::mouseClick(chooser.randomButton(), Qt::LeftButton);
    EXPECT_FALSE(chooser.popoverWindow()->isVisible());
    EXPECT_EQ(clips[1]->transitionResource(), before);
    EXPECT_EQ(clips[1]->transitionDuration(), 1000);
    // Random may draw the transition the clip already has, so the check asks only that there is
    // one, not that it changed.
    ASSERT_NE(clips[0]->transitionResource(), nullptr);
    EXPECT_EQ(clips[0]->transitionDuration(), 1000);
}

TEST_F(TransitionChooser, APickKeepsALengthAndAFreshTransitionKeepsItsOwnWhenClosed)
{
    placeClips();
    TransitionEditViewCtrl* chooser = open(clips[0]);
    pick(*chooser, 2);
    // A pick swaps the transition and leaves the clip's second as it was.
    EXPECT_EQ(clips[0]->transitionResource()->name(), chooser->transListView()->resourceObjectAtIndex(2)->name());
    EXPECT_EQ(clips[0]->transitionDuration(), 1000);
    chooser->popoverWindow()->closePopoverWindow();

    // The middle clip had no transition: the new one keeps the model's length after closing.
    clips[1]->setTransitionResource(nullptr);
    chooser = open(clips[1]);
    EXPECT_EQ(chooser->durationFields()->timeValue(), 0);
    pick(*chooser, 2);
    const int64_t given = clips[1]->transitionDuration();
    ASSERT_GT(given, TransitionEditViewCtrl::kMinDuration);
    // Closing applies what the fields hold, so they have to take over the new transition's length;
    // left at 0, they would not match the clip.
    EXPECT_EQ(chooser->durationFields()->timeValue(), given);
    chooser->popoverWindow()->closePopoverWindow();
    EXPECT_EQ(clips[1]->transitionDuration(), given);

    // Cells outside the grid do nothing.
    chooser = open(clips[1]);
    // The handler is called directly because no click can reach a cell that does not exist.
    chooser->selectedViewOfIndex(chooser->transListView(), 999);
    chooser->selectedViewOfIndex(chooser->transListView(), -1);
    EXPECT_EQ(clips[1]->transitionDuration(), given);
}

TEST_F(TransitionChooser, OneUndoAfterClosingRestoresTheProject)
{
    placeClips();
    // The snapshot is taken before the chooser opens, so it also covers anything that opening
    // alone might change.
    const SavedProject before(timeline());
    TransitionEditViewCtrl& chooser = *open(clips[0]);
    pick(chooser, 3);
    type(chooser, DurationFields::Frames, QStringLiteral("12"));
    chooser.applyToAllBox()->setChecked(true);
    QTest::mouseClick(chooser.doneButton(), Qt::LeftButton);
    EXPECT_FALSE(chooser.popoverWindow()->isVisible());
    // Level 0 shows that the group spanning the visit was closed, so the pick and the typed length
    // come back with the single undo below.
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

// A visit closed without a change leaves no undo step and no edited mark, however it is closed;
// one that types a length leaves one of each.
TEST_F(TransitionChooser, AVisitLeavesAStepAndAnEditedMarkOnlyAfterAChange)
{
    using Visit = std::function<void(TransitionEditViewCtrl&)>;
    // Each case pairs a way of closing the chooser with whether it should count as a change; the
    // name appears in failure messages.
    struct Case {
        const char* name;
        Visit visit;
        bool changes;
    };
    const Visit done = [](TransitionEditViewCtrl& chooser) { QTest::mouseClick(chooser.doneButton(), Qt::LeftButton); };
    const Case cases[] = {
        {"Done", done, false},
        {"Done with the lengths for all",
         [&](TransitionEditViewCtrl& chooser) {
             // Ticking the box alone spreads nothing: the lengths remain and no step is recorded.
             chooser.applyToAllBox()->setChecked(true);
             done(chooser);
         },
         false},
        {"Return in the field it opened with",
         [&](TransitionEditViewCtrl& chooser) {
             // Return on an untouched field commits the value already there, which must not count
             // as an edit.
             QTest::keyClick(chooser.durationFields()->field(DurationFields::Frames), Qt::Key_Return);
             done(chooser);
         },
         false},
        {"turning to another window",
         [this](TransitionEditViewCtrl& chooser) {
             mainWindow.activateWindow();
             // Activation changes through the event loop, so the check is repeated until the
             // popover has gone or the wait runs out.
             QTRY_VERIFY(!chooser.popoverWindow()->isVisible());
         },
         false},
        {"a typed length, then Done",
         [&](TransitionEditViewCtrl& chooser) {
             type(chooser, DurationFields::Frames, QStringLiteral("12"));
             done(chooser);
         },
         true},
    };
    placeClips();
    for (const Case& c : cases) {
        // The clips are shared by all cases, so the undo stack is emptied and a new snapshot and
        // counter are made for each visit; otherwise one case's step would be seen by the next.
        undoManager().removeAllActions();
        const SavedProject before(timeline());
        const EditedMarks edited;
        c.visit(*open(clips[0]));
        EXPECT_EQ(undoManager().groupingLevel(), 0) << c.name;
        EXPECT_EQ(edited.count(), c.changes ? 1 : 0) << c.name;
        EXPECT_EQ(undoManager().canUndo(), c.changes) << c.name;
        EXPECT_EQ(static_cast<bool>(sameProject(before, SavedProject(timeline()))), !c.changes) << c.name;
        // Undo is called in either case. After an unchanged visit it finds nothing to do; after a
        // typed length it brings back 1000, ready for the next case, and an empty stack then
        // proves there was just one step.
        undoManager().undo();
        EXPECT_EQ(clips[0]->transitionDuration(), 1000) << c.name;
        EXPECT_FALSE(undoManager().canUndo()) << c.name << ": one step";
    }
}

TEST_F(TransitionChooser, TurningToAnotherWindowClosesItWithTheTypedLengthInOneUndoStep)
{
    placeClips();
    const QString name = clips[0]->transitionResource()->name();
    TransitionEditViewCtrl& chooser = *open(clips[0]);
    QLineEdit* frames = chooser.durationFields()->field(DurationFields::Frames);
    frames->setFocus();
    frames->selectAll();
    QTest::keyClicks(frames, QStringLiteral("12"));  // no Return: closing applies it
    mainWindow.activateWindow();
    QTRY_VERIFY(!chooser.popoverWindow()->isVisible());
    // The seconds field still holds 1, and 12 frames of 40 ms add 480, which gives 1480.
    EXPECT_EQ(clips[0]->transitionDuration(), 1480);
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    undoManager().undo();
    EXPECT_EQ(clips[0]->transitionDuration(), 1000);
    EXPECT_EQ(clips[0]->transitionResource()->name(), name);
    // Turning away applies the length to the selected clip alone.
    EXPECT_EQ(clips[1]->transitionDuration(), 1000);
}

TEST_F(TransitionChooser, OnlyMainTrackClipsAreTaken)
{
    // With a main-track clip in place, the refusals below come from the kind of clip opened and
    // not from an empty track.
    place(ClipType::Video, 4000);
    EXPECT_EQ(open(place(ClipType::PIPVideo, 3000)), nullptr);
    EXPECT_EQ(open(place(ClipType::Music, 3000)), nullptr);
    // A refused clip must not leave an undo group open, or later edits would fall into it.
    EXPECT_EQ(undoManager().groupingLevel(), 0);
}

TEST_F(TransitionChooserWithoutLibrary, WithoutTransitionsRandomIsOffAndDoesNothing)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    // The second clip gives the first a neighbour, so the lack of transitions is what keeps Random
    // off.
    place(ClipType::Video, 4000, 4000);
    // An empty library is no ground for refusal: the chooser opens, only with its Random button
    // disabled.
    TransitionEditViewCtrl& chooser = *open(clip);
    EXPECT_FALSE(chooser.randomButton()->isEnabled());
    // A disabled button ignores clicks, so the action is called directly to show that it copes
    // with an empty list too, changing nothing and leaving the popover open.
    chooser.randomAction();
    EXPECT_EQ(clip->transitionResource(), nullptr);
    EXPECT_TRUE(chooser.popoverWindow()->isVisible());
}
