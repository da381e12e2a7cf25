// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a stand-in project: total time, the edited mark, tool buttons, library
// pages, whether the timeline may be worked on, undo, overlays, codec permissions and the
// delayed preview-frame update.

#include "MainWindowFixture.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "platform/NotificationCenter.h"
#include "shell/MediaBrowserHost.h"
#include "support/TestEnvironment.h"
#include "toolkit/DisableMouseActionView.h"
#include "toolkit/EditMenu.h"
#include "toolkit/ImageButton.h"
#include "toolkit/TQCustomSliderCell.h"
#include "toolkit/TQTimeView.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QToolTip>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Category = MainWindow::Category;

// Drives the main window and its controller on a test timeline and reads the outcome from the real
// widgets. A test places clips, announces the change with a notice or a direct update call, and
// then looks at labels, buttons, pages or overlays. Blocking the window, the undo stack and the
// project's edited state are shared by the controller and the window, so tests set them up before
// they check. Notices posted from worker threads reach the window through the main thread's event
// loop, while codec answers are recorded as they are posted.
class MainWndControllerTest : public MainWindowFixture {};

// 3723.48 seconds are 1 hour (3600), 2 minutes (120) and 3 seconds; the remaining 0.48 seconds
// make 12 frames at 25 frames a second.
TEST_F(MainWndControllerTest, TotalTimeReadsHoursMinutesSecondsAndFrames)
{
    EXPECT_EQ(MainWndController::totalTimeText(3723.48), "Total Time:01:02:03:12");
    EXPECT_EQ(MainWndController::totalTimeText(0), "Total Time:00:00:00:00");
    EXPECT_EQ(window().timelineLengthLabel()->text(), "Total Time:00:00:00:00");

    // Clip lengths are in milliseconds, so this is the same 3723.48 seconds as above.
    place(ClipType::Video, 3723480);
    postProjectChanged(true);
    EXPECT_EQ(window().timelineLengthLabel()->text(), "Total Time:01:02:03:12");
}

TEST_F(MainWndControllerTest, EmptyProjectIsNeverMarkedEditedAndCannotBeExported)
{
    // The notice says the project was edited, but with no clip on the timeline the mark must stay
    // off.
    postProjectChanged(true);
    EXPECT_FALSE(window().isWindowModified());
    EXPECT_FALSE(window().exportButton()->isEnabled());

    place(ClipType::Video, 3000);
    postProjectChanged(true);
    EXPECT_TRUE(window().isWindowModified());
    EXPECT_TRUE(window().exportButton()->isEnabled());

    postProjectChanged(false);  // saved
    EXPECT_FALSE(window().isWindowModified());
}

TEST_F(MainWndControllerTest, ClipToolsFollowTheSelection)
{
    // Every editor is there (a tool whose editor is missing stays disabled: EditorHostingTest).
    for (int kind = 0; kind < EditorWindows::KindCount; ++kind)
        controller().editorWindows().setMaker(EditorWindows::Kind(kind),
                                              [](const EditorWindows::Request&) { return nullptr; });
    // The flag clipTools is the expected state of the crop, rotate and power tool buttons
    // together; edit is that of the edit button alone.
    struct Case {
        const char* name;
        std::function<void()> select;
        bool clipTools, edit;
    };
    // A single video or image clip lights everything, a music clip or a transition just the edit
    // button, and two selected clips nothing.
    const std::vector<Case> cases{
        {"nothing", [] {}, false, false},
        {"video clip", [] { place(ClipType::Video, 3000)->setFocus(true); }, true, true},
        {"image clip", [] { place(ClipType::Image, 3000)->setFocus(true); }, true, true},
        {"music clip", [] { place(ClipType::Music, 3000)->setFocus(true); }, false, true},
        {"transition of a video clip",
         [] {
             auto clip = videoClip(3000);
             // A failed assertion here leaves only this lambda; the loop below would still go on
             // to the button checks.
             ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
             timeline().resetAllFocusClips();  // a placed clip comes selected
             clip->setTransFocus(true);
         },
         false, true},
        {"two clips",
         [] {
             // The second clip comes selected from being placed, so focusing the first again makes
             // two selected clips.
             auto first = place(ClipType::Video, 3000);
             place(ClipType::Video, 3000, 3000);
             first->setFocus(true);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the clips and selection of the previous case, which would otherwise count in
        // this one.
        timeline().clearTimeline(g_projectType);
        c.select();
        // The selection is changed directly on the clips, so the test asks for the button update
        // itself.
        controller().updateButtonState();
        for (ImageButton* button : {window().cropButton(), window().rotateButton(), window().powertoolButton()})
            EXPECT_EQ(button->isEnabled(), c.clipTools);
        EXPECT_EQ(window().editButton()->isEnabled(), c.edit);
    }
}

TEST_F(MainWndControllerTest, ButtonsStayWhileTheApplicationQuitsAfterSaving)
{
    // Set before the clip is placed, so that an update which follows the placing already finds the
    // flag.
    controller().setQuitAppAfterSaveProject(true);
    place(ClipType::Video, 3000)->setFocus(true);
    controller().updateButtonState();
    EXPECT_FALSE(window().editButton()->isEnabled());
}

TEST_F(MainWndControllerTest, CategoryButtonsShowTheirPagesAndAClickOnTheLitOneKeepsIt)
{
    EXPECT_EQ(controller().library().shownCategory(), MainWindow::Media);
    EXPECT_TRUE(window().resourceButton(MainWindow::Media)->isChecked());

    // Starts with a page other than the one shown and ends on Media, so the first click of each
    // round really changes the page.
    for (Category category : {MainWindow::Title, MainWindow::Effect, MainWindow::PIP, MainWindow::Transition,
                              MainWindow::Intro, MainWindow::Media}) {
        QTest::mouseClick(window().resourceButton(category), Qt::LeftButton);
        EXPECT_EQ(controller().library().shownCategory(), category);
        // The category buttons exclude one another: after a click the chosen one is checked and
        // the rest are not.
        for (int other = 0; other < MainWindow::CategoryCount; ++other)
            EXPECT_EQ(window().resourceButton(Category(other))->isChecked(), other == category);
        QTest::mouseClick(window().resourceButton(category), Qt::LeftButton);  // the lit one again
        EXPECT_TRUE(window().resourceButton(category)->isChecked());
        EXPECT_EQ(controller().library().shownCategory(), category);
    }

    // Checking the button in code is not a click, so the page is opened by the explicit call that
    // follows.
    window().resourceButton(MainWindow::Effect)->setChecked(true);
    controller().library().performOpenResourcePage(window().resourceButton(MainWindow::Effect));
    EXPECT_EQ(controller().library().shownCategory(), MainWindow::Effect);
    controller().library().performOpenResourcePage(window().resourceButton(MainWindow::Title));  // off: nothing
    EXPECT_EQ(controller().library().shownCategory(), MainWindow::Effect);
}

TEST_F(MainWndControllerTest, ControlsCarryTheirPicturesAndTips)
{
    EXPECT_EQ(window().cropButton()->toolTip(), "Crop");
    EXPECT_EQ(window().resourceButton(MainWindow::Intro)->toolTip(), "Intro/Credit");
    EXPECT_EQ(window().mediabrowserButton()->toolTip(), "Media Browser");
    // The tip is printed on failure to tell which button lacks its normal or alternate picture.
    for (ImageButton* button : {window().cropButton(), window().deleteButton(), window().incTimelineScaleButton(),
                                window().exportButton(), window().resourceButton(MainWindow::PIP)}) {
        EXPECT_FALSE(button->image().isNull()) << button->toolTip().toStdString();
        EXPECT_FALSE(button->alternateImage().isNull()) << button->toolTip().toStdString();
    }
    EXPECT_EQ(window().exportButton()->title(), "Export");
    EXPECT_FALSE(window().playerRevealTime()->image().isNull());
}

TEST_F(MainWndControllerTest, TimeDisplayFollowsThePlayerPosition)
{
    // The position is handed on unchanged, here for a single resource rather than for the
    // timeline.
    notice::PlayerPosDidChanged.post({}, {61'040, 0, StreamKind::Resource});
    EXPECT_EQ(window().playerRevealTime()->time(), 61'040);
}

// ---- whether the timeline may be worked on ----------------------------------------------------

struct OperationCase {
    const char* name;
    // Opens something beside the main window; what it returns is closed after the case.
    std::function<std::shared_ptr<QWidget>(MainWindow&)> open;
    // Expected for working on the timeline and equally for getting an undo manager, which is null
    // when the answer is no.
    bool allowed;
};

class CanOperationTimelineTest : public MainWindowFixture {
protected:
    // Takes ownership of the raw pointer and returns once the window is exposed, so that the
    // controller is asked when it is really on screen. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    static std::shared_ptr<QWidget> shown(QWidget* window)
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return std::shared_ptr<QWidget>(window);
    }
};

TEST_F(CanOperationTimelineTest, OnlyTheMainWindowBesidesBrowserMenusAndTips)
{
    const std::vector<OperationCase> cases{
        {"main window alone", [](MainWindow&) { return nullptr; }, true},
        {"media browser open",
         [](MainWindow& window) {
             auto browser = shown(new QWidget());
             // Registers the widget with the host; an ordinary extra window that the host does not
             // know counts as being in the way.
             controller().mediaBrowser().setWindow(browser.get());
             return browser;
         },
         true},
        {"menu open",
         [](MainWindow& window) {
             auto* menu = new QMenu();
             menu->addAction(QStringLiteral("item"));
             // Unlike exec(), popup() returns at once, so the case can go on while the menu is
             // open.
             menu->popup(window.geometry().center());
             return std::shared_ptr<QWidget>(menu);
         },
         true},
        {"pop-up menu open",
         [](MainWindow& window) {
             auto* menu = new EditMenu();
             menu->addItemWithTitle(QStringLiteral("Play"), &window, &QWidget::show);
             menu->popUpAtPoint(window.geometry().center());
             EXPECT_TRUE(menu->isVisible());
             return std::shared_ptr<QWidget>(menu);
         },
         true},
        {"tool tip shown",
         [](MainWindow& window) {
             QToolTip::showText(window.geometry().center(), QStringLiteral("tip"), &window);
             // The tip window belongs to Qt, so there is nothing to hand back; the loop hides it.
             return nullptr;
         },
         true},
        {"another dialog open", [](MainWindow&) { return shown(new QDialog()); }, false},
        {"sheet up",
         [](MainWindow& window) {
             auto* sheet = new QDialog(&window, Qt::Sheet);
             // Modality has to be set before the dialog is shown to take effect.
             sheet->setWindowModality(Qt::WindowModal);
             return shown(sheet);
         },
         false},
        {"minimised dialog",
         [](MainWindow&) {
             auto* dialog = new QDialog();
             // Does not go through shown(), since a minimised window would not become exposed. The
             // dialog still blocks the timeline although it cannot be seen.
             dialog->showMinimized();
             return std::shared_ptr<QWidget>(dialog);
         },
         false},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the extra window until the end of this pass; its destruction then clears the way
        // for the next case.
        std::shared_ptr<QWidget> other = c.open(window());
        EXPECT_EQ(controller().canOperationTimeline(), c.allowed);
        EXPECT_EQ(controller().windowWillReturnUndoManager() != nullptr, c.allowed);
        QToolTip::hideText();
        // Runs before the browser widget is destroyed at the end of the pass, so the host is not
        // left with a dangling pointer.
        controller().mediaBrowser().setWindow(nullptr);
    }
    // With everything closed again the answer returns to yes, so no case left a lasting block
    // behind.
    EXPECT_TRUE(controller().canOperationTimeline());
}

TEST_F(CanOperationTimelineTest, CtrlZUndoesOnlyWhileTheTimelineMayBeWorkedOn)
{
    window().activateWindow();
    // Shortcuts reach the active window only, so the key press has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    int undone = 0;
    // The registered step merely counts and registers no counterpart, which leaves nothing to
    // redo.
    const auto registerStep = [&undone] { undoManager().registerUndo([&undone] { ++undone; }); };

    registerStep();
    {
        // The inner scope closes the dialog at its end. Until then Ctrl+Z is ignored and the step
        // stays on the stack for the second try.
        auto dialog = shown(new QDialog());
        QTest::keyClick(&window(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(undone, 0);
    }
    // The dialog may have taken the activation, so the window has to win it back before the next
    // key press.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);
    QTest::keyClick(&window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // redo: registers nothing back
    EXPECT_FALSE(undoManager().canUndo());
}

// ---- blocking the window ---------------------------------------------------------------------

int overlaysIn(QWidget* area)
{
    int shown = 0;
    // Looks at direct children only, so an overlay within a nested area is not counted for the
    // outer one.
    for (auto* overlay : area->findChildren<DisableMouseActionView*>(Qt::FindDirectChildrenOnly))
        shown += overlay->isVisible() ? 1 : 0;
    return shown;
}

TEST_F(MainWndControllerTest, DisablingTwiceAddsEachOverlayOnceAndEnablingRemovesThem)
{
    // An empty project cannot be exported, so without a clip the export button would be off in
    // both states.
    place(ClipType::Video, 3000);
    // The preview is covered on request only; without this call its overlay count would be 0.
    controller().setNeedUnablePlayer(true);
    controller().enableMainWindowAction(false);
    // The repeated call must find the overlays already there, so the count stays at 1 instead of
    // going to 2.
    controller().enableMainWindowAction(false);
    for (QWidget* area : {window().resourceView(), window().toolAndTimelineBKView(), window().playerView()})
        EXPECT_EQ(overlaysIn(area), 1);
    EXPECT_EQ(controller().timelineDisableView()->geometry(), window().toolAndTimelineBKView()->rect());
    EXPECT_FALSE(window().timelineScaleSlider()->isEnabled());
    EXPECT_FALSE(window().exportButton()->isEnabled());
    // The flag falls while the window is blocked and rises again when it is released.
    EXPECT_FALSE(g_noteFlushTimelineInterface);

    controller().enableMainWindowAction(true);
    for (QWidget* area : {window().resourceView(), window().toolAndTimelineBKView(), window().playerView()})
        EXPECT_EQ(overlaysIn(area), 0);
    EXPECT_TRUE(window().timelineScaleSlider()->isEnabled());
    EXPECT_TRUE(window().exportButton()->isEnabled());
    EXPECT_TRUE(g_noteFlushTimelineInterface);
}

TEST_F(MainWndControllerTest, ThePreviewIsCoveredOnlyWhenAskedFor)
{
    // No call to setNeedUnablePlayer() comes first, so blocking covers the library area and leaves
    // the preview free.
    controller().enableMainWindowAction(false);
    EXPECT_EQ(overlaysIn(window().playerView()), 0);
    EXPECT_EQ(overlaysIn(window().resourceView()), 1);
    controller().enableMainWindowAction(true);
}

// A click where the user sees `widget`, delivered through the window as the pointer would be.
void clickOnScreen(QWidget* widget)
{
    // Sent to the native window, so Qt looks up the widget under the point and an overlay on top
    // gets the click. A click sent straight to the widget would bypass the overlay.
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(widget->window(), widget->rect().center()));
}

TEST_F(MainWndControllerTest, ClicksOnTheCoveredAreasDoNothing)
{
    controller().enableMainWindowAction(false);
    clickOnScreen(window().resourceButton(MainWindow::Effect));
    EXPECT_EQ(controller().library().shownCategory(), MainWindow::Media);
    EXPECT_FALSE(window().resourceButton(MainWindow::Effect)->isChecked());
    controller().enableMainWindowAction(true);
    // The same click works once the overlay is gone, which shows that the earlier one was aimed at
    // the right place.
    clickOnScreen(window().resourceButton(MainWindow::Effect));
    EXPECT_EQ(controller().library().shownCategory(), MainWindow::Effect);
}

TEST_F(MainWndControllerTest, ABlockedWindowRefusesToCloseAndToBeMinimised)
{
    controller().enableMainWindowAction(false);
    // close() returns false when the window refuses its close event.
    EXPECT_FALSE(window().close());
    window().showMinimized();
    EXPECT_FALSE(window().isMinimized());
    EXPECT_TRUE(window().isVisible());
    controller().enableMainWindowAction(true);
    window().showMinimized();
    EXPECT_TRUE(window().isMinimized());
}

// ---- codec permissions and delays -----------------------------------------------------------

void postCodecAnswer(const CodecAnswer& answer)
{
    notice::AllowMediaBrowserUseCodec.post({}, answer);
}

TEST_F(MainWndControllerTest, CodecPermissionEndsWithEachSendersLastAnswer)
{
    // With no answer recorded yet, the codec is allowed.
    EXPECT_TRUE(controller().codecPermissions().allowed());
    constexpr int kSenders = 6, kAnswers = 200;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int sender = 0; sender < kSenders; ++sender) {
        // The sender number is captured by value, because the loop variable changes while the
        // threads run.
        threads.emplace_back(QThread::create([sender] {
            for (int answer = 0; answer < kAnswers; ++answer) {
                // Sender 0 ends refusing, the others allowing.
                const bool last = answer == kAnswers - 1;
                // Answers alternate between yes and no until the last, number 199. That one is no
                // for sender 0 and yes for the other five, so a lost or reordered final answer
                // would show.
                postCodecAnswer({QString::number(sender), last ? sender != 0 : answer % 2 == 0});
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        thread->wait();
    // Read without running the event loop after the threads end, so the answers must have been
    // stored while they were posted.
    const QHash<QString, bool> answers = controller().codecPermissions().answers();
    ASSERT_EQ(answers.size(), kSenders);
    for (int sender = 0; sender < kSenders; ++sender)
        EXPECT_EQ(answers.value(QString::number(sender)), sender != 0);
    // One refusal among the six is enough to withhold the permission.
    EXPECT_FALSE(controller().codecPermissions().allowed());

    // The new answer replaces sender 0's refusal instead of standing beside it, and all six now
    // allow.
    postCodecAnswer({QStringLiteral("0"), true});
    EXPECT_TRUE(controller().codecPermissions().allowed());
}

TEST_F(MainWndControllerTest, NoticesFromAWorkerReachTheWindowOnTheMainThread)
{
    place(ClipType::Video, 3000);
    // Gives a known unedited start; the clip is needed because an empty project is never marked.
    postProjectChanged(false);
    std::unique_ptr<QThread> worker(QThread::create([] { postProjectChanged(true); }));
    worker->start();
    // Once the worker has ended, its notice is certainly posted, so an unchanged window shows that
    // it is queued and not lost.
    worker->wait();
    EXPECT_FALSE(window().isWindowModified());  // not yet: queued for the main thread
    EXPECT_TRUE(testsupport::waitUntil([] { return window().isWindowModified(); }));
}

TEST_F(MainWndControllerTest, PlayerViewFrameIsUpdatedOneSecondLater)
{
    QElapsedTimer clock;
    // Started before the request, so the measured time cannot come out shorter than the real
    // delay.
    clock.start();
    controller().preview().dispatchAsyncUpdatePlayerViewFrame();
    EXPECT_TRUE(controller().preview().isPlayerViewFrameUpdatePending());
    EXPECT_TRUE(testsupport::waitUntil([] { return !controller().preview().isPlayerViewFrameUpdatePending(); }));
    // Leaves 50 milliseconds for a timer that fires early, as Qt's coarse timers may by 5 percent.
    EXPECT_GE(clock.elapsed(), 950);
}

}  // namespace
