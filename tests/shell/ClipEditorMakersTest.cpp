// The clip editors the program registers with the main window: its Crop command opens the
// real crop window on the selected clip, modally, and the window given back frees it (the
// power tools button the power tools window, alike); its
// Edit command opens the media inspector with the preview, and closing it frees the window;
// for a selected title clip it opens the title inspector over the preview; editing an effect
// clip opens the effect inspector; editing a selected transition opens the transition chooser
// above it; editing a picture-in-picture clip opens its inspector modally, at the green screen
// page from that command.

#include "MainWindowFixture.h"

#include "editors/CropViewWndCtrl.h"
#include "editors/EffectViewWndCtrl.h"
#include "editors/MedieEditWndCtrl.h"
#include "editors/PowerToolWndCtrl.h"
#include "editors/TransitionEditViewCtrl.h"
#include "library/ResourceListView.h"
#include "model/clips/EffectClip.h"
#include "model/core/GlobalData.h"
#include "pip_title/CaptionEditView.h"
#include "pip_title/CaptionEditorWindowController.h"
#include "pip_title/PIPWndController.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerViewController.h"
#include "shell/ClipEditorMakers.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TransitionView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/KZTabView.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/PopoverContentView.h"
#include "toolkit/TQPopoverWindow.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `open`, which shows a modal window; once it is up, notes whether the main window is
// blocked and lets `close` end it. The window that was up, or null.
template <typename Window>
Window* whileModal(const std::function<void()>& open, const std::function<void(Window&)>& close, bool& blocked)
{
    Window* opened = nullptr;
    QTimer::singleShot(200, [&] {
        opened = qobject_cast<Window*>(QApplication::activeModalWidget());
        blocked = MainWndController::shareMainWndController().window()->isBlocked();
        if (opened)
            close(*opened);
    });
    open();
    return opened;
}

}  // namespace

// The main window with the clip editors' makers installed.
class ClipEditorMakers : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        installClipEditorMakers(controller());
    }

    // The only clip on an emptied timeline, of `clipType` and 3 s long, selected, with the
    // main window's buttons brought up to date.
    static std::shared_ptr<CommonClip> placeOnlySelected(int clipType)
    {
        timeline().clearTimeline(g_projectType);
        const std::shared_ptr<CommonClip> clip = place(clipType, 3000);
        clip->setFocus(true);
        postProjectChanged(true);
        controller().updateButtonState();
        return clip;
    }
};

TEST_F(ClipEditorMakers, TheCropCommandOpensTheCropWindowOnTheSelectedClip)
{
    const std::shared_ptr<CommonClip> clip = placeOnlySelected(ClipTypeVideo);
    ASSERT_TRUE(window().cropButton()->isEnabled());

    bool blocked = false;
    CropViewWndCtrl* opened = whileModal<CropViewWndCtrl>(
        [] { QTest::mouseClick(window().cropButton(), Qt::LeftButton); },
        [](CropViewWndCtrl& crop) { crop.cancelAction(); }, blocked);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(window().isBlocked());
    EXPECT_EQ(std::static_pointer_cast<VideoClip>(clip)->getCropRect(), NLECropRect{});
}

TEST_F(ClipEditorMakers, TheEditButtonOpensTheMediaInspectorOnTheSelectedClip)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 3000));
    timeline().setClipFocus(clip, true, true);
    postProjectChanged(true);
    controller().updateButtonState();
    ASSERT_TRUE(window().editButton()->isEnabled());
    EXPECT_TRUE(window().rotateButton()->isEnabled());
    QTest::mouseClick(window().editButton(), Qt::LeftButton);

    auto* inspector = qobject_cast<MedieEditWndCtrl*>(controller().editorWindows().window(EditorWindows::MediaEdit));
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector));
    EXPECT_EQ(inspector->playerCtrl(), controller().playerViewController());
    EXPECT_EQ(inspector->videoClip(), clip);
    EXPECT_TRUE(window().isBlocked());
    QTest::mouseClick(inspector->colourRow(MedieEditWndCtrl::Brightness)->increaseButton(), Qt::LeftButton);
    EXPECT_EQ(clip->getBrightness(), 1);

    inspector->close();
    EXPECT_FALSE(window().isBlocked());
    EXPECT_TRUE(testsupport::waitUntil([] { return !controller().editorWindows().window(EditorWindows::MediaEdit); }));
}

TEST_F(ClipEditorMakers, TheTitleInspectorOpensOverThePreviewAndGivesTheTitleTrackBack)
{
    PlayerViewController& preview = *controller().playerViewController();
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview.currentPlayResourceType() == 1; }));
    const std::shared_ptr<CommonClip> clip = placeOnlySelected(ClipTypeTitle);
    controller().performEditClip();
    auto* editor = qobject_cast<CaptionEditorWindowController*>(controller().editorWindows().window(EditorWindows::Caption));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    const QList<CaptionEditView*> overlays = preview.playerView()->findChildren<CaptionEditView*>();
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_TRUE(overlays.first()->isVisible());
    EXPECT_FALSE(timeline().isTrackEnableByTrackType(TrackTypeTitle, 0));

    controller().playerWillStart();
    EXPECT_TRUE(timeline().isTrackEnableByTrackType(TrackTypeTitle, 0));
    EXPECT_FALSE(overlays.first()->isVisible());
    controller().playerWillPaused();
    EXPECT_FALSE(timeline().isTrackEnableByTrackType(TrackTypeTitle, 0));
    EXPECT_TRUE(overlays.first()->isVisible());

    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(timeline().isTrackEnableByTrackType(TrackTypeTitle, 0));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return !controller().editorWindows().window(EditorWindows::Caption)
               && preview.playerView()->findChildren<CaptionEditView*>().isEmpty();
    }));
}

TEST_F(ClipEditorMakers, EditingASelectedEffectClipOpensTheEffectInspector)
{
    const std::shared_ptr<CommonClip> clip = placeOnlySelected(ClipTypeEffect);
    ASSERT_TRUE(window().editButton()->isEnabled());
    QTest::mouseClick(window().editButton(), Qt::LeftButton);
    auto* inspector = qobject_cast<EffectViewWndCtrl*>(controller().editorWindows().window(EditorWindows::Effect));
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(inspector->editClip(), std::dynamic_pointer_cast<EffectClip>(clip));
    inspector->returnAction();
    EXPECT_FALSE(inspector->isVisible());
    EXPECT_FALSE(window().isBlocked());
}

TEST_F(LibraryWindowFixture, EditingASelectedTransitionOpensTheChooserAboveIt)
{
    installClipEditorMakers(controller());
    timeline().clearTimeline(g_projectType);
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 3000));
    place(ClipTypeVideo, 3000, 3000);
    const CommonResourceList transitions = timeline().allResourcesByType(ResourceTypeTransition);
    ASSERT_GE(transitions.size(), 2);
    first->setTransitionResource(transitions[0]);
    first->setTransitionDuration(1000);
    timeline().sortVideoTrackClips();
    timeline().resetAllFocusClips();
    first->setTransFocus(true);
    postProjectChanged(true);
    controller().updateButtonState();
    ASSERT_TRUE(window().editButton()->isEnabled());
    QTest::mouseClick(window().editButton(), Qt::LeftButton);

    auto* popover = qobject_cast<TQPopoverWindow*>(controller().editorWindows().window(EditorWindows::Transition));
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(popover));
    auto* chooser = qobject_cast<TransitionEditViewCtrl*>(popover->contentViewController());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->videoClip(), first);
    EXPECT_EQ(chooser->transListView()->focusIndex(), 0);
    EXPECT_TRUE(window().isBlocked());
    const TransitionView* box = controller().timelineViewController()->focus().foucsTransView();
    ASSERT_NE(box, nullptr);
    // The arrow is on the popover's bottom edge, pointing down at the box.
    EXPECT_EQ(popover->backgroundView()->popType(), 3);
    const qreal tip = popover->geometry().x() + popover->backgroundView()->popoverPt().x();
    const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    EXPECT_GE(tip, boxOnScreen.left());
    EXPECT_LE(tip, boxOnScreen.right() + 1);

    ResourceListView* grid = chooser->transListView();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rectOfIndex(1).center().toPoint());
    QTest::mouseClick(chooser->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(window().isBlocked());
    EXPECT_EQ(first->transitionResource()->name(), transitions[1]->name());
    EXPECT_EQ(first->transitionDuration(), 1000);
    undoManager().undo();
    EXPECT_EQ(first->transitionResource()->name(), transitions[0]->name());
}

TEST_F(ClipEditorMakers, EditingAPictureInPictureClipOpensItsInspectorModally)
{
    timeline().clearTimeline(g_projectType);
    const std::shared_ptr<CommonClip> clip = place(ClipTypePIPVideo, 3000);
    for (const bool greenScreen : {false, true}) {
        timeline().setClipFocus(clip, true, true);
        postProjectChanged(true);
        controller().updateButtonState();
        int page = -1;
        bool blocked = false;
        PIPWndController* opened = whileModal<PIPWndController>(
            [greenScreen] {
                if (greenScreen)
                    controller().showPIPWndThenShowGreenScreen();
                else
                    controller().performEditClip();
            },
            [&page](PIPWndController& inspector) {
                page = inspector.tabView()->indexOfSelectedView();
                inspector.ok();
            },
            blocked);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(blocked);
        EXPECT_EQ(page, greenScreen ? PIPWndController::GreenScreenPage : PIPWndController::MotionPage);
        EXPECT_FALSE(window().isBlocked());
    }
}

TEST_F(ClipEditorMakers, ThePowerToolsButtonOpensThePowerToolsWindowOnTheSelectedClip)
{
    const std::shared_ptr<CommonClip> clip = placeOnlySelected(ClipTypeVideo);
    ASSERT_TRUE(window().powertoolButton()->isEnabled());

    bool blocked = false;
    PowerToolWndCtrl* opened = whileModal<PowerToolWndCtrl>(
        [] { QTest::mouseClick(window().powertoolButton(), Qt::LeftButton); },
        [](PowerToolWndCtrl& tools) { tools.okAction(); }, blocked);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(window().isBlocked());
}
