// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's editors, recorders and tools with stand-in editor windows: which editor a
// selection opens, the window blocked while it is up and freed afterwards, the modal editors'
// bracket around the preview, the voice-over command opening one recorder, the zoom controls
// and the Tool menu's rules.

#include "MainWindowFixture.h"
#include "MediaFixtures.h"

#include "export/ConvertedFilesList.h"
#include "model/clips/AudioClip.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTrack.h"
#include "library/MediaResourceViewDateSource.h"
#include "library/VEResourceBrowserView.h"
#include "player/MyPlayer.h"
#include "shell/MainMenu.h"
#include "player/PlayerViewController.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TimelineVoiceOver.h"
#include "toolkit/ImageButton.h"
#include "toolkit/TQCustomSliderCell.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Kind = EditorWindows::Kind;

// Stand-in editors: each kind makes a plain window (a dialog for the modal kinds) and records
// what it was made for and whether the main window was blocked meanwhile. A modal stand-in
// runs `whileModal` inside its modal loop, then closes.
class StandInEditors {
public:
    // One entry per request, appended before the window is built. The first three fields are
    // copied from the request; the last can only be known once the window is up and is filled in
    // afterwards by a timer.
    struct Opened {
        Kind kind;
        std::optional<ClipType> clipType;  // none without a clip
        int page;
        bool blockedWhileUp;
    };

    void install(MainWndController& controller, std::initializer_list<Kind> kinds)
    {
        for (Kind kind : kinds) {
            controller.editorWindows().setMaker(
                kind, [this, kind](const EditorWindows::Request& request) { return make(kind, request); });
        }
        // The edit buttons are enabled according to the editors that have a maker, so their state
        // is worked out again after the makers change. Without this a simulated click could land
        // on a button that is still disabled.
        controller.updateButtonState();
    }
    void installAll(MainWndController& controller)
    {
        for (int kind = 0; kind < EditorWindows::KindCount; ++kind)
            install(controller, {Kind(kind)});
    }

    // In the order of the requests. Timers look their entry up by index when they fire, so clear
    // the list only once the windows of earlier entries have had their timer run or are gone.
    QList<Opened> opened;
    // Empty unless a test sets it. It runs just before the dialog closes, which makes it the one
    // place where a test can look at the state during a modal editor, since the command that
    // opened it returns only afterwards.
    std::function<void()> whileModal;

private:
    // Logs the request first, then builds a window parented to the main window. Modal kinds get a
    // dialog that closes itself; the others stay open until the test closes them.
    QWidget* make(Kind kind, const EditorWindows::Request& request)
    {
        // A recorder is asked for without a clip, so the clip type is stored as an optional
        // instead of reading through a null clip.
        opened.append(
            {kind, request.clip ? std::optional(request.clip->clipType()) : std::nullopt, request.page, false});
        // The timers hold an index, not a reference, because a later append may move the list's
        // storage.
        const qsizetype index = opened.size() - 1;
        // Unchecked: the request's main window has to be the MainWindow itself, as isBlocked()
        // belongs to that class.
        auto* mainWindow = static_cast<MainWindow*>(request.mainWindow);
        if (!EditorWindows::isModal(kind)) {
            // Without the Qt::Window flag, a widget with a parent would be embedded in the main
            // window instead of being a window of its own.
            auto* window = new QWidget(request.mainWindow, Qt::Window);
            window->resize(320, 200);
            // The blocked state is read once control is back in the event loop. Here the caller
            // has not even received the window yet, so a direct read would tell nothing about the
            // time it is up.
            QTimer::singleShot(0, window,
                               [this, index, mainWindow] { opened[index].blockedWhileUp = mainWindow->isBlocked(); });
            return window;
        }
        auto* dialog = new QDialog(request.mainWindow);
        dialog->resize(320, 200);
        // The timer fires inside the dialog's own event loop. With the dialog as context object,
        // it is dropped if the dialog is destroyed first.
        QTimer::singleShot(50, dialog, [this, dialog, index, mainWindow] {
            opened[index].blockedWhileUp = mainWindow->isBlocked();
            if (whileModal)
                whileModal();
            // Ends the modal loop. Without it the command that opened the editor would never
            // return and the test would hang.
            dialog->close();
        });
        return dialog;
    }
};

class EditorHostingTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Tests start with the preview on the timeline, not on a resource still being switched. A
        // failed assertion in SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(testsupport::waitUntil([] { return preview().currentPlayResourceType() == StreamKind::Timeline; }));
    }
    void TearDown() override
    {
        // Events still queued by closed editors are handled while the window they refer to exists,
        // before the base fixture takes it down.
        QApplication::processEvents();
        MainWindowFixture::TearDown();
    }

    // Static, like the two below, so that lambdas without captures can use them as wait
    // conditions.
    static PlayerViewController& preview() { return *controller().playerViewController(); }
    static TimelineViewController& timelineArea() { return *controller().timelineViewController(); }
    // Null when no editor of that kind is held, which is how tests check that a closed one was
    // released.
    static QWidget* editorWindow(Kind kind) { return controller().editorWindows().window(kind); }

    // A clip of `type` alone on the timeline, selected (a main-track clip's transition instead
    // when `transition`).
    static std::shared_ptr<CommonClip> selectOnly(ClipType type, bool transition = false)
    {
        timeline().clearTimeline(g_projectType);
        // The clip that is returned. With a transition, a second clip of the same length follows
        // from 3000, so this one is no longer last.
        std::shared_ptr<CommonClip> clip = place(type, 3000);
        if (transition)
            place(ClipType::Video, 3000, 3000);  // the last clip's transition is not shown
        // Clears whatever focus placing the clips may have left, so exactly one thing is selected
        // below.
        timeline().resetAllFocusClips();
        if (transition) {
            // Image clips come through here as well as videos. The cast is unchecked, so pass
            // `transition` only for types whose object is a VideoClip.
            const auto video = std::static_pointer_cast<VideoClip>(clip);
            video->setTransitionResource(transitionResource(QStringLiteral("fade")));
            // Selects the transition and not the clip: the clip's own focus stays off, and the
            // returned clip is the one that carries the transition.
            video->setTransFocus(true);
        } else {
            clip->setFocus(true);
        }
        // Clips and focus were set directly on the model, so the change is announced last, when
        // the selection is final.
        postProjectChanged(true);
        return clip;
    }

    // A member of the fixture, so it is still alive during TearDown, while the controller may hold
    // makers that point to it.
    StandInEditors editors;
};

TEST_F(EditorHostingTest, TheSelectedClipOpensTheEditorOfItsTypeWithTheWindowBlocked)
{
    editors.installAll(controller());
    struct Case {
        ClipType type;
        bool transition;
        Kind expected;
    };
    // A main-track clip opens a different editor depending on whether the clip or its transition
    // is selected, so Video and Image appear twice with the same clip type but another expected
    // kind.
    const Case cases[] = {
        {ClipType::Video, false, EditorWindows::MediaEdit}, {ClipType::Video, true, EditorWindows::Transition},
        {ClipType::Image, false, EditorWindows::MediaEdit}, {ClipType::Image, true, EditorWindows::Transition},
        {ClipType::Audio, false, EditorWindows::MediaEdit}, {ClipType::Record, false, EditorWindows::MediaEdit},
        {ClipType::Music, false, EditorWindows::MediaEdit}, {ClipType::Effect, false, EditorWindows::Effect},
        {ClipType::Title, false, EditorWindows::Caption},   {ClipType::PIPVideo, false, EditorWindows::PIP},
        {ClipType::PIPImage, false, EditorWindows::PIP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clip type " << toStored(c.type)
                                        << (c.transition ? ", its transition" : ""));
        selectOnly(c.type, c.transition);
        // Cleared after the selection and right before the click, so the count of one covers this
        // click alone.
        editors.opened.clear();
        // For a modal kind this returns after the dialog has closed; for the others the editor is
        // still up. That is why the checks below split in two.
        QTest::mouseClick(window().editButton(), Qt::LeftButton);
        ASSERT_EQ(editors.opened.size(), 1);
        EXPECT_EQ(editors.opened[0].kind, c.expected);
        EXPECT_EQ(editors.opened[0].clipType, c.type);
        if (EditorWindows::isModal(c.expected)) {
            // The modal editor ran and closed: the window is free again.
            EXPECT_TRUE(editors.opened[0].blockedWhileUp);
            // The edit button asks for the motion page; the green screen command is the one that
            // asks for another.
            EXPECT_EQ(editors.opened[0].page, EditorWindows::kPIPMotionPage);
            EXPECT_FALSE(window().isBlocked());
            continue;
        }
        QWidget* editor = editorWindow(c.expected);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(window().isBlocked());
        EXPECT_FALSE(controller().canOperationTimeline());
        editor->close();
        // Checked before events are processed: closing the editor must free the window at once,
        // not on a later pass of the event loop.
        EXPECT_FALSE(window().isBlocked());
        // Lets the closed editor's remaining events run before the next case clears the list.
        QApplication::processEvents();
    }
}

TEST_F(EditorHostingTest, WithoutASelectionOrAnEditorNothingOpensAndTheWindowStaysFree)
{
    editors.installAll(controller());
    place(ClipType::Video, 3000);
    timeline().resetAllFocusClips();
    postProjectChanged(true);
    // The commands are called directly, bypassing the buttons, so each has to cope by itself with
    // a clip on the timeline that is not selected.
    controller().clipEditors().performEditClip();
    controller().clipEditors().beginCropEditAction();
    controller().clipEditors().showPIPWndThenShowGreenScreen();
    EXPECT_TRUE(editors.opened.isEmpty());
    EXPECT_FALSE(window().isBlocked());

    // An editor that is not there, or that refuses its clip.
    selectOnly(ClipType::Effect);
    // An empty maker means there is no editor of this kind. The edit button goes off, and the
    // command called anyway must leave the window free.
    controller().editorWindows().setMaker(EditorWindows::Effect, {});
    controller().updateButtonState();
    EXPECT_FALSE(window().editButton()->isEnabled());
    controller().clipEditors().performEditClip();
    EXPECT_FALSE(window().isBlocked());
    // Here the maker exists but returns null. Blocking the main window for an editor that never
    // came would leave nothing to close and so no way to free it.
    controller().editorWindows().setMaker(EditorWindows::Effect, [](const EditorWindows::Request&) { return nullptr; });
    controller().clipEditors().performEditClip();
    EXPECT_FALSE(window().isBlocked());
    EXPECT_TRUE(controller().canOperationTimeline());
}

// The timeline's menus ask for an editor of the selected clip; the clip editors serve them (the
// modal ones, which give the window back when they close).
TEST_F(EditorHostingTest, TheTimelinesEditorRequestsOpenTheEditorsOfTheSelectedClip)
{
    editors.installAll(controller());
    // Each entry pairs a selection with a call on the timeline's controller. The calls go in at
    // the timeline and should come out as one request to the editor windows for the selected clip.
    const struct {
        ClipType selected;
        std::function<void()> ask;
        Kind opens;
    } cases[] = {
        {ClipType::PIPVideo, [] { timelineArea().editSelectedClip(); }, EditorWindows::PIP},
        {ClipType::Video, [] { timelineArea().cropClip(); }, EditorWindows::Crop},
        {ClipType::Video, [] { timelineArea().powerToolEdit(); }, EditorWindows::PowerTool},
        {ClipType::PIPImage, [] { timelineArea().editGreenScreen(); }, EditorWindows::PIP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.opens));
        editors.opened.clear();
        selectOnly(c.selected);
        c.ask();
        ASSERT_EQ(editors.opened.size(), 1);
        EXPECT_EQ(editors.opened[0].kind, c.opens);
        EXPECT_EQ(editors.opened[0].clipType, c.selected);
        QApplication::processEvents();
        EXPECT_TRUE(testsupport::waitUntil([] { return !window().isBlocked(); }));
    }
}

TEST_F(EditorHostingTest, GreenScreenOpensThePictureInPictureEditorOnItsGreenScreenPage)
{
    editors.installAll(controller());
    // A main-track clip has no green screen page to go to, so the command does nothing even though
    // an editor could be made.
    selectOnly(ClipType::Video);
    controller().clipEditors().showPIPWndThenShowGreenScreen();
    EXPECT_TRUE(editors.opened.isEmpty());
    EXPECT_FALSE(window().isBlocked());

    selectOnly(ClipType::PIPImage);
    controller().clipEditors().showPIPWndThenShowGreenScreen();
    ASSERT_EQ(editors.opened.size(), 1);
    // The page travels inside the request, so it is the same PIP editor as for the edit button,
    // opened elsewhere.
    EXPECT_EQ(editors.opened[0].page, EditorWindows::kPIPGreenScreenPage);
    EXPECT_TRUE(editors.opened[0].blockedWhileUp);
    EXPECT_FALSE(window().isBlocked());
    QApplication::processEvents();
    EXPECT_EQ(editorWindow(EditorWindows::PIP), nullptr);  // released at once
}

TEST_F(EditorHostingTest, AModalEditorKeepsThePlayheadTakesSoundAndRedrawsAndGivesThemBack)
{
    editors.install(controller(), {EditorWindows::Crop});
    timeline().clearTimeline(g_projectType);
    place(ClipType::Video, 4000)->setFocus(true);
    postProjectChanged(true);
    timelineArea().playerSync().seekPlayerToPosition(1200, false);
    // The seek to 1200 is asynchronous. The limit is 1000 and not 1200 because the time read back
    // from the drawn line is not exact.
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return !preview().hasPendingResource() && timelineArea().playerSync().currentVernierTime() > 1000; }));
    // The frame the preview shows, which it shows again afterwards (not the time read back
    // from the playhead's drawn line, a pixel off).
    const double playhead = preview().position();

    bool soundOffWhileUp = false;
    bool redrawsOffWhileUp = false;
    // Runs while the dialog is up: it samples the sound and redraw switches, then moves the
    // preview to 3.0, well away from the kept position, so that the later position check proves a
    // real restore.
    editors.whileModal = [&] {
        soundOffWhileUp = preview().player()->isAudioStreamNULL();
        redrawsOffWhileUp = preview().player()->disableUpdatePlayer();
        // The editor plays elsewhere meanwhile.
        preview().seek(3.0, false);
    };
    QTest::mouseClick(window().cropButton(), Qt::LeftButton);
    ASSERT_EQ(editors.opened.size(), 1);
    EXPECT_TRUE(editors.opened[0].blockedWhileUp);
    EXPECT_TRUE(soundOffWhileUp);
    EXPECT_TRUE(redrawsOffWhileUp);
    // The position kept for the edit is the preview's own, taken before the dialog, so it matches
    // exactly and is not disturbed by the seek above.
    EXPECT_DOUBLE_EQ(controller().clipEditors().keptEditPosition(), playhead);

    QElapsedTimer sinceEnd;
    // Started after the click has returned, slightly later than the editor's end. The time
    // measured can therefore fall a little short of the full delay, hence the 20 ms allowance
    // below.
    sinceEnd.start();
    EXPECT_FALSE(window().isBlocked());
    EXPECT_FALSE(preview().player()->isAudioStreamNULL());
    EXPECT_NEAR(preview().position(), playhead, 0.041);
    // Sound and position are back immediately, but redraws stay off for kEnablePlayerUpdateDelayMs
    // more. Code that needs the preview to redraw after a modal editor has to wait for this
    // switch.
    EXPECT_TRUE(preview().player()->disableUpdatePlayer());
    ASSERT_TRUE(testsupport::waitUntil([] { return !preview().player()->disableUpdatePlayer(); }));
    EXPECT_GE(sinceEnd.elapsed(), ClipEditorHost::kEnablePlayerUpdateDelayMs - 20);
}

TEST_F(EditorHostingTest, ClosingAnyOtherWindowFreesTheMainWindowAndItsSound)
{
    // Blocks the window and cuts the sound by hand. The dialog below has no parent and did not
    // come from the editor windows, so freeing must follow from any such window closing.
    controller().enableMainWindowAction(false);
    preview().disableAudioStream(true);
    QDialog other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.close();
    EXPECT_FALSE(window().isBlocked());
    EXPECT_FALSE(preview().player()->isAudioStreamNULL());
}

TEST_F(EditorHostingTest, TheTitleEditorSitsBesideTheMainWindowUnderItsMenuBarAndForbidsFullScreenWhileUp)
{
    editors.install(controller(), {EditorWindows::Caption});
    selectOnly(ClipType::Title);
    controller().clipEditors().performEditClip();
    QWidget* editor = editorWindow(EditorWindows::Caption);
    ASSERT_NE(editor, nullptr);
    const QMenuBar* bar = window().menuBar();
    // The expected corner mixes two sources: x is the left of the window's frame, y is the menu
    // bar's bottom edge converted to screen coordinates.
    EXPECT_EQ(editor->frameGeometry().topLeft(),
              QPoint(window().frameGeometry().left(), bar->mapToGlobal(QPoint(0, bar->height())).y()))
        << "under the menu bar";
    EXPECT_FALSE(preview().allowFullScreen());
    // The Title track is switched off while the editor is up, so the preview does not draw the
    // titles itself.
    EXPECT_FALSE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));

    editor->close();
    // Ends the title editing explicitly after the close; full screen and the Title track are
    // expected back after this call.
    controller().clipEditors().changeCaptionEditorOver();
    EXPECT_TRUE(preview().allowFullScreen());
    EXPECT_TRUE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));
    EXPECT_FALSE(window().isBlocked());
    QApplication::processEvents();
    EXPECT_EQ(editorWindow(EditorWindows::Caption), nullptr);
}

TEST_F(EditorHostingTest, ADoubleVoiceOverClickOpensOneRecorder)
{
    editors.install(controller(), {EditorWindows::AudioRecorder});
    place(ClipType::Video, 3000);
    postProjectChanged(true);
    // The second click comes while the first waits for the preview.
    QTimer::singleShot(300, [] { QTest::mouseClick(window().audioRecordButton(), Qt::LeftButton); });
    bool busyWhileUp = false;
    // Sampled inside the recorder's modal loop; the flag must be set there and cleared again once
    // the recorder has closed.
    editors.whileModal = [&] { busyWhileUp = controller().recorders().isAudioRecordBusy(); };
    // Does not return until the recorder has closed. The click queued above is delivered by the
    // event loop running inside this call, so it meets a recording command already under way.
    QTest::mouseClick(window().audioRecordButton(), Qt::LeftButton);
    EXPECT_EQ(editors.opened.size(), 1);
    EXPECT_TRUE(busyWhileUp);
    EXPECT_FALSE(controller().recorders().isAudioRecordBusy());
    QApplication::processEvents();
    EXPECT_EQ(editorWindow(EditorWindows::AudioRecorder), nullptr);
}

TEST_F(EditorHostingTest, AZoomButtonClickMovesTheSliderOneStepAndTheSliderFollowsTheTimeline)
{
    TQCustomSliderCell& slider = *window().timelineScaleSlider();
    place(ClipType::Video, 60000);
    postProjectChanged(true);
    // Looks the clip's view up at each call instead of keeping a pointer, as changing the zoom may
    // replace the views. It needs a clip on the timeline: value(0) of an empty list is null.
    const auto boxWidth = [] { return timelineArea().timelineView()->arrClipViews().value(0)->width(); };
    constexpr int step = MainWndController::kTimelineScaleStep;
    // Set on the timeline, and the slider has to follow. The opposite direction is checked at the
    // end of the test.
    timelineArea().setTimelineScaleValue(400);
    EXPECT_EQ(slider.value(), 400);
    const int width = boxWidth();

    QTest::mouseClick(window().incTimelineScaleButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(timelineArea().timelineScaleValue(), 400 + step);
    EXPECT_EQ(slider.value(), 400 + step);
    // Asks for more than a quarter extra width: a view 400 wide must exceed 500.
    EXPECT_GT(boxWidth(), width * 5 / 4) << "one click zooms in visibly";
    QTest::mouseClick(window().decTimelineScaleButton(), Qt::LeftButton);
    // Two clicks take the scale from 400 + step past the start to 400 - step, so the width can be
    // compared with the same reference.
    QTest::mouseClick(window().decTimelineScaleButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(timelineArea().timelineScaleValue(), 400 - step);
    EXPECT_EQ(slider.value(), 400 - step);
    EXPECT_LT(boxWidth(), width * 4 / 5) << "one click zooms out visibly";

    // A step that would pass an end stops at it.
    timelineArea().setTimelineScaleValue(ScaleAndVernierView::kMaxZoom - 1);
    // Only 1 is left before the end, less than a step, so the value must land exactly on kMaxZoom.
    QTest::mouseClick(window().incTimelineScaleButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(timelineArea().timelineScaleValue(), ScaleAndVernierView::kMaxZoom);
    timelineArea().setTimelineScaleValue(ScaleAndVernierView::kMinZoom + 1);
    QTest::mouseClick(window().decTimelineScaleButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(timelineArea().timelineScaleValue(), ScaleAndVernierView::kMinZoom);
    EXPECT_EQ(slider.value(), int(ScaleAndVernierView::kMinZoom));

    slider.setValue(250);
    EXPECT_DOUBLE_EQ(timelineArea().timelineScaleValue(), 250);
}

TEST_F(EditorHostingTest, TheToolMenuFollowsTheSelectionAndTheEditorsThereAre)
{
    using Action = MenuAction;
    editors.installAll(controller());
    // Asks the controller's rule directly, while `item` below goes through the menu's action. Both
    // are checked so that the two cannot drift apart.
    const auto enabled = [](Action action) { return controller().validateMenuItem(action); };
    // The same rule as the menu bar's item asks it.
    const auto item = [](Action action) {
        MainMenu& menu = controller().mainMenu();
        return menu.validate(menu.action(action));
    };
    timeline().clearTimeline(g_projectType);
    postProjectChanged(false);
    // Recording needs no clip, so it is available on an empty timeline, unlike the commands that
    // work on a selection.
    EXPECT_TRUE(enabled(Action::RecordVideo));
    EXPECT_TRUE(enabled(Action::RecordVoiceOver));
    EXPECT_TRUE(item(MenuAction::RecordVideo));
    EXPECT_FALSE(enabled(Action::EditDuration));
    EXPECT_FALSE(item(MenuAction::EditDuration));

    struct Case {
        ClipType type;
        bool transition;
        // `crop` also stands for Rotate and PowerTool, and `detach` also for Mute, since those
        // follow the same rule in the loop below.
        bool crop, detach, speed, volume, duration;
    };
    // Duration can be edited where the length is free, for an image or a transition, and not for a
    // clip that plays media. A selected transition turns off the commands of the clip it belongs
    // to.
    const Case cases[] = {
        {ClipType::Video, false, true, true, true, true, false},
        {ClipType::Video, true, false, false, false, false, true},
        {ClipType::Image, false, true, false, false, false, true},
        {ClipType::Audio, false, false, false, true, true, false},
        {ClipType::Music, false, false, false, true, true, false},
        {ClipType::Effect, false, false, false, false, false, false},
        {ClipType::PIPVideo, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clip type " << toStored(c.type)
                                        << (c.transition ? ", its transition" : ""));
        selectOnly(c.type, c.transition);
        for (Action action : {Action::Crop, Action::Rotate, Action::PowerTool})
            EXPECT_EQ(enabled(action), c.crop);
        EXPECT_EQ(enabled(Action::DetachAudio), c.detach);
        EXPECT_EQ(enabled(Action::Mute), c.detach);
        EXPECT_EQ(enabled(Action::AdjustSpeed), c.speed);
        EXPECT_EQ(enabled(Action::AdjustVolume), c.volume);
        EXPECT_EQ(enabled(Action::EditDuration), c.duration);
        // Compared with the timeline's own answer, not with a table column, so the menu must agree
        // with it for every selection here.
        EXPECT_EQ(enabled(Action::Split), timelineArea().isPermitSplit());
        EXPECT_EQ(item(MenuAction::Crop), c.crop);
        EXPECT_EQ(item(MenuAction::AdjustVolume), c.volume);
    }

    // Editors that are not there yet leave their items off; another window up turns all off.
    controller().editorWindows().setMaker(EditorWindows::Crop, {});
    selectOnly(ClipType::Video);
    // Each command depends on its own editor: Crop goes off without its maker, while Rotate stays
    // on for the same clip.
    EXPECT_FALSE(enabled(Action::Crop));
    EXPECT_TRUE(enabled(Action::Rotate));
    controller().enableMainWindowAction(false);
    QDialog other;
    other.show();
    EXPECT_FALSE(enabled(Action::RecordVoiceOver));
    EXPECT_FALSE(enabled(Action::Rotate));
    other.close();
}

TEST_F(EditorHostingTest, TheToolMenusItemsRunTheWindowsCommands)
{
    editors.installAll(controller());
    selectOnly(ClipType::Image);
    MainMenu& menu = controller().mainMenu();
    QAction* duration = menu.action(MenuAction::EditDuration);
    ASSERT_NE(duration, nullptr);
    EXPECT_TRUE(menu.validate(duration));
    // perform() reports whether the command ran. Editing the duration of an image opens the media
    // editor, which is not modal and so is still up for the checks that follow.
    EXPECT_TRUE(menu.perform(duration));
    ASSERT_EQ(editors.opened.size(), 1);
    EXPECT_EQ(editors.opened[0].kind, EditorWindows::MediaEdit);
    QWidget* editor = editorWindow(EditorWindows::MediaEdit);
    ASSERT_NE(editor, nullptr);
    // While the editor is up, the menu refuses.
    EXPECT_FALSE(menu.perform(menu.action(MenuAction::AdjustSpeed)));
    editor->close();
    // Still one: the refused command must not have been put off until the editor closed.
    EXPECT_EQ(editors.opened.size(), 1);

    // The Tool menu as it opens: Mute reads Unmute for a silent video clip.
    const auto video = std::static_pointer_cast<VideoClip>(selectOnly(ClipType::Video));
    // A video clip's sound lives in a separate audio clip, so silence is set there and not on the
    // video.
    video->audioClip()->setAudioVolume(0);
    QMenu* tool = menu.menuTitled(QStringLiteral("Tool"));
    ASSERT_NE(tool, nullptr);
    // Called by hand in place of opening the menu; the item's text changes only when this update
    // runs.
    controller().toolMenuNeedsUpdate(tool);
    EXPECT_EQ(menu.action(MenuAction::Mute)->text(), QStringLiteral("Un&mute"));
}

TEST_F(EditorHostingTest, MuteReadsUnmuteForAVideoClipWhoseSoundIsSilent)
{
    MainMenu& menu = controller().mainMenu();
    QAction* mute = menu.action(MenuAction::Mute);
    ASSERT_NE(mute, nullptr);
    // The menu is reached through the action's parent, so the action must be owned by the QMenu
    // that shows it.
    QMenu& tool = *qobject_cast<QMenu*>(mute->parent());
    QAction* other = menu.action(MenuAction::DetachAudio);

    const auto video = std::static_pointer_cast<VideoClip>(selectOnly(ClipType::Video));
    ASSERT_NE(video->audioClip(), nullptr);
    controller().toolMenuNeedsUpdate(&tool);
    EXPECT_EQ(mute->text(), QStringLiteral("&Mute"));
    video->audioClip()->setAudioVolume(0);
    controller().toolMenuNeedsUpdate(&tool);
    EXPECT_EQ(mute->text(), QStringLiteral("Un&mute"));
    // The update rewrites the Mute item alone; its neighbour keeps its text.
    EXPECT_EQ(other->text(), QStringLiteral("Detach &Audio"));
    // The clip is still silent but no longer selected. The wording follows the selection, so it
    // must return to Mute.
    video->setFocus(false);
    controller().toolMenuNeedsUpdate(&tool);
    EXPECT_EQ(mute->text(), QStringLiteral("&Mute"));

    selectOnly(ClipType::Audio)->setFocus(true);
    controller().toolMenuNeedsUpdate(&tool);
    EXPECT_EQ(mute->text(), QStringLiteral("&Mute"));
}

TEST_F(EditorHostingTest, TheVoiceOverRecorderDrivesTheTimelinesRecordingWithTheSoundOff)
{
    editors.install(controller(), {EditorWindows::AudioRecorder});
    place(ClipType::Video, 3000);
    timeline().resetAllFocusClips();
    postProjectChanged(true);
    bool soundOffWhileUp = true;
    // Starts false, so a true value at the end also shows that the code inside the modal loop ran.
    bool recordingWhileUp = false;
    editors.whileModal = [&] {
        soundOffWhileUp = !timeline().isTrackEnableByTrackType({TrackType::Audio, 0});
        // Plays the recorder's part in order: start, progress up to 1500, finish. The timeline
        // counts as recording between the first and the last call.
        controller().recorders().startAudioRecordingToOutputFile(QStringLiteral("voice.m4a"), 0);
        controller().recorders().recordingAudioProgress(1500, QStringLiteral("voice.m4a"));
        recordingWhileUp = timelineArea().voiceOver().isAudioRecord();
        // While recording, the player must not jump back to the beginning when it reaches the end;
        // the setting is restored once the recorder is done.
        EXPECT_FALSE(preview().player()->autoSeekTo0());
        // The finished path does not exist, so no clip can come of it and the Record track is
        // expected to be empty below.
        controller().recorders().finishRecordingAudioToOutputFile(QStringLiteral("/nowhere/voice.m4a"));
    };
    controller().recorders().clickAudioRecord();
    ASSERT_EQ(editors.opened.size(), 1);
    // The recorder is requested without a clip, even with one on the timeline.
    EXPECT_EQ(editors.opened[0].clipType, std::nullopt);
    EXPECT_TRUE(soundOffWhileUp);
    EXPECT_TRUE(recordingWhileUp);
    EXPECT_FALSE(timelineArea().voiceOver().isAudioRecord());
    EXPECT_TRUE(preview().player()->autoSeekTo0());
    EXPECT_TRUE(timeline().isTrackEnableByTrackType({TrackType::Audio, 0}));
    EXPECT_FALSE(timelineArea().playerSync().isAcceptPlayProcessDisabled());
    EXPECT_EQ(spans(TrackType::Record), "");
}

TEST_F(EditorHostingTest, WhileTheTitleEditorIsUpPlaybackShowsTheTitlesAndAPauseHidesThemAgain)
{
    editors.install(controller(), {EditorWindows::Caption});
    selectOnly(ClipType::Title);
    ASSERT_TRUE(controller().clipEditors().showCaptionEditorWindow());
    // The player's notifications are called directly, so no real playback is needed. Starting must
    // show the titles, and stopping must hide them while the editor is still up.
    controller().preview().playerWillStart();
    EXPECT_TRUE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));
    controller().preview().mainPlayerDidStop();
    EXPECT_FALSE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));
    editorWindow(EditorWindows::Caption)->close();
    controller().clipEditors().changeCaptionEditorOver();
    // The same kind of notification after the editor has ended: hiding depends on the editor being
    // up, so now the titles must stay visible.
    controller().preview().playerWillPaused();
    EXPECT_TRUE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));
}

class RecorderHostingTest : public LibraryWindowFixture {
protected:
    StandInEditors editors;
};

TEST_F(RecorderHostingTest, ACameraRecordingJoinsTheMediaListAndIsShownSelected)
{
    editors.install(controller(), {EditorWindows::VideoRecorder});
    const QString movie = enginetest::mediaFile(enginetest::Media::Movie);
    QTemporaryDir lists;
    // The temporary folder starts empty, so the MediaBrowser folder in this path has to be created
    // by whoever saves the list.
    const QString recordings = lists.filePath(QStringLiteral("MediaBrowser/RecordedVideo.plist"));
    // Set before the recorder opens, so the recording is listed in the temporary folder and not in
    // the user's own list.
    g_dicPreferences.insert(RecordedVideoPlistFilePathKey, recordings);
    // Reports an existing movie as the recording, from inside the modal loop, as a recorder would
    // before it closes.
    editors.whileModal = [&] { controller().recorders().finishRecordingVideoToOutputFile(movie); };
    QTest::mouseClick(window().videoRecordButton(), Qt::LeftButton);
    ASSERT_EQ(editors.opened.size(), 1);
    EXPECT_EQ(editors.opened[0].kind, EditorWindows::VideoRecorder);
    MediaResourceViewDateSource& media = *controller().library().mediaResourceDataSource();
    // The import goes on after the recorder has closed. An empty recordResourceFile marks its end,
    // and the item counts below are valid only after that; the long limit leaves room for reading
    // a real movie.
    ASSERT_TRUE(testsupport::waitUntil([&] { return media.recordResourceFile().isEmpty(); }, 60'000));
    EXPECT_EQ(media.items().size(), 1);
    EXPECT_EQ(media.browserView()->resourceSelectedIndexs().size(), 1);
    EXPECT_EQ(controller().library().shownCategory(), MainWindow::Media);
    EXPECT_TRUE(testsupport::waitUntil(
        [] { return controller().playerViewController()->currentPlayResourceType() == StreamKind::Resource; }));
    // With the preview on the resource, the timeline no longer has a delegate.
    EXPECT_EQ(timeline().delegate(), nullptr);
    // Read back from disk through a new list object, which proves that the recording was saved and
    // not merely shown.
    EXPECT_EQ(ConvertedFilesList(recordings).read(), QStringList{movie});
}

}  // namespace
