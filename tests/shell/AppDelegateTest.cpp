// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"
#include "RenderFixtures.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "shell/DocumentSheets.h"
#include "shell/LocalUsageStatistics.h"
#include "shell/SingleInstance.h"
#include "shell/StartupButton.h"
#include "shell/StartupWndController.h"
#include "shell/Video_EditorAppDelegate.h"
#include "support/DesktopOfSize.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/ImageButton.h"
#include "toolkit/TQStateExtensionButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <memory>

namespace {

// The main window of the fixture with an application delegate around it, as main() makes it
// (without the global start-up steps, which the program's own tests run).
class AppDelegateTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _preferences = g_dicPreferences;
        _delegate = std::make_unique<Video_EditorAppDelegate>();
        _delegate->initWindows();
    }
    void TearDown() override
    {
        _delegate.reset();
        g_dicPreferences = _preferences;
        MainWindowFixture::TearDown();
    }

    Video_EditorAppDelegate& delegate() { return *_delegate; }
    // The start-up window's Open Project… as a user clicks it on a desktop: the main window
    // comes up with its open panel under its menu bar, both on the screen's available area.
    void expectTheStartupOpenPanelUnderTheMenuBar()
    {
        ASSERT_TRUE(ApplicationLook::install());  // as the program runs
        window().hide();
        delegate().showStartupWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(startupWindow()));
        QTest::mouseClick(delegate().startupWndController()->btnOpenProject(), Qt::LeftButton);
        QFileDialog* panel = controller().documents().panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        testsupport::waitUntilWindowsSettle();
        const QMenuBar* bar = window().menuBar();
        const QRect menuBar(bar->mapToGlobal(QPoint()), bar->size());
        const QRect frame = testsupport::frameOnScreen(*panel);
        EXPECT_GE(frame.top(), menuBar.bottom() + 1) << "the menu bar stays in sight";
        EXPECT_GT(frame.height(), panel->height()) << "framed by the window manager";
        const QRect area = window().screen()->availableGeometry();
        EXPECT_TRUE(area.contains(frame));
        EXPECT_TRUE(area.contains(testsupport::frameOnScreen(window())));
        panel->reject();
    }
    QWidget* startupWindow() { return delegate().startupWndController()->window(); }
    // The project gets a clip and the window its edited mark, as an edit gives them.
    void editProject()
    {
        place(ClipType::Video, 3000);
        postProjectChanged(true);
        ASSERT_TRUE(window().isWindowModified());
    }

    std::unique_ptr<Video_EditorAppDelegate> _delegate;
    QVariantMap _preferences;
};

TEST_F(AppDelegateTest, QuitEndsAtOnceWithAnUneditedProjectOrWhenForcedWhileEdited)
{
    EXPECT_EQ(delegate().applicationShouldTerminate(), Video_EditorAppDelegate::TerminateReply::Now);

    editProject();
    g_dicPreferences.insert(ForceQuitApplicatinKey, true);
    delegate().terminate();
    EXPECT_TRUE(delegate().hasTerminated());
    EXPECT_FALSE(MainWndController::hasShareMainWndController()) << "the main window goes with the program";
}

TEST_F(AppDelegateTest, QuitWithAnEditedProjectAsksFirstCancelKeepsTheProgramDontSaveEndsIt)
{
    editProject();
    delegate().terminate();
    QMessageBox* prompt = controller().documents().savePrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(delegate().isWaitingForTerminateReply());

    QTest::keyClick(prompt, Qt::Key_Escape);  // Cancel
    ASSERT_TRUE(testsupport::waitUntil([&] { return !delegate().isWaitingForTerminateReply(); }));
    EXPECT_FALSE(delegate().hasTerminated());
    EXPECT_FALSE(controller().quitAppAfterSaveProject());
    EXPECT_TRUE(window().isVisible());

    delegate().terminate();
    prompt = controller().documents().savePrompt();
    ASSERT_NE(prompt, nullptr);
    for (QAbstractButton* button : prompt->buttons()) {
        if (button->text() == QStringLiteral("Don't Save"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return delegate().hasTerminated(); }));
}

// An end asked from outside (a signal) while an export's windows held the main window found
// the window refusing to close without a question, and waited for an answer that never came:
// File ▸ Quit did nothing after it. The end now waits for the window and then asks.
TEST_F(AppDelegateTest, AnEndAskedWhileTheWindowIsHeldAsksToSaveOnceItIsFree)
{
    editProject();
    controller().enableMainWindowAction(false);  // as an export's windows hold it
    delegate().terminationRequestedFromOutside();
    QTest::qWait(3 * Video_EditorAppDelegate::kBusyRetryMs);
    EXPECT_EQ(controller().documents().savePrompt(), nullptr);
    EXPECT_FALSE(delegate().isWaitingForTerminateReply());
    EXPECT_FALSE(delegate().hasTerminated());

    controller().enableMainWindowAction(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return controller().documents().savePrompt() != nullptr; }));
    for (QAbstractButton* button : controller().documents().savePrompt()->buttons()) {
        if (button->text() == QStringLiteral("Don't Save"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return delegate().hasTerminated(); }));
}

// A project handed over by a later start while the quit's question waits leaves the question
// the quit's: its answer still ends the program.
TEST_F(AppDelegateTest, AProjectHandedOverWhileTheQuitAsksLeavesTheQuestionToTheQuit)
{
    editProject();
    delegate().terminate();
    QMessageBox* prompt = controller().documents().savePrompt();
    ASSERT_NE(prompt, nullptr);
    const QString question = prompt->text();

    delegate().openFiles({QStringLiteral("/nowhere/Other.dvproj")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate().pendingDocumentPath().isEmpty(); }, 2000));
    testsupport::waitUntil([] { return false; }, 300);  // an open would have asked by now
    ASSERT_EQ(controller().documents().savePrompt(), prompt);
    EXPECT_EQ(prompt->text(), question);
    for (QAbstractButton* button : prompt->buttons()) {
        if (button->text() == QStringLiteral("Don't Save"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return delegate().hasTerminated(); }));
}

TEST_F(AppDelegateTest, StartupOpenShowsTheMainWindowWithItsOpenPanel)
{
    window().hide();
    delegate().showStartupWindow();
    QTest::mouseClick(delegate().startupWndController()->btnOpenProject(), Qt::LeftButton);
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(startupWindow()->isVisible());
    ASSERT_NE(controller().documents().panel(), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return controller().documents().panel()->isVisible(); }));
}

TEST_F(AppDelegateTest, OnALaptopDesktopTheStartupOpenPanelOpensUnderTheMenuBar)
{
    if (testsupport::rerunOnDesktopOfSize({1366, 768}))
        return;
    expectTheStartupOpenPanelUnderTheMenuBar();
}

TEST_F(AppDelegateTest, OnALargeDesktopTheStartupOpenPanelOpensUnderTheMenuBar)
{
    if (testsupport::rerunOnDesktopOfSize({1600, 1000}))
        return;
    expectTheStartupOpenPanelUnderTheMenuBar();
}

TEST_F(AppDelegateTest, ClosingTheMainWindowEmptiesTheProjectAndShowsTheStartupWindowWhoseExitEndsTheProgram)
{
    place(ClipType::Video, 3000);
    controller().documents().document().setEdited(false);  // saved: the close box does not ask
    window().close();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(startupWindow()->isVisible());
    EXPECT_EQ(timeline().timelineLength(), 0);
    EXPECT_FALSE(delegate().hasTerminated());

    // The window fades in.
    EXPECT_LT(startupWindow()->windowOpacity(), 1.0);
    EXPECT_TRUE(testsupport::waitUntil([&] { return startupWindow()->windowOpacity() == 1.0; }, 3000));

    QTest::mouseClick(delegate().startupWndController()->btnQuit(), Qt::LeftButton);
    EXPECT_TRUE(delegate().hasTerminated());
}

TEST_F(AppDelegateTest, HidingTheStartupWindowIsNotClosingItButClosingItEndsTheProgram)
{
    delegate().showStartupWindow();
    startupWindow()->hide();
    EXPECT_FALSE(delegate().hasTerminated());
    delegate().showStartupWindow();
    startupWindow()->close();
    EXPECT_TRUE(delegate().hasTerminated());
}

TEST_F(AppDelegateTest, NewProjectButtonsSetTheShapeCountAndShowTheMainWindow)
{
    LocalUsageStatistics counts(testsupport::makeScratchFolder(QStringLiteral("counts"))
                                + QStringLiteral("/counts.plist"));
    platform::UsageStatistics::install(&counts);
    window().hide();
    struct Case {
        StartupButton* button;
        int projectType;
        QString counted;
    };
    StartupWndController& startup = *delegate().startupWndController();
    for (const Case& c : {Case{startup.btnCreate43Project(), 1, QStringLiteral("Standard")},
                          Case{startup.btnCreate169Project(), 0, QStringLiteral("Widescreen")}}) {
        SCOPED_TRACE(c.counted.toStdString());
        delegate().showStartupWindow();
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(g_projectType, c.projectType);
        EXPECT_EQ(timeline().curProjectType(), c.projectType);
        EXPECT_TRUE(window().isVisible());
        EXPECT_FALSE(startupWindow()->isVisible());
        EXPECT_EQ(counts.count(QStringLiteral("project_aspect"), c.counted), 1);
        window().hide();
    }
    platform::UsageStatistics::install(nullptr);
}

TEST_F(AppDelegateTest, DocumentRequestsShowTheMainWindowAndOnlyTheLastOneWithinHalfASecondIsKept)
{
    delegate().setEnterConvertWindow(true);
    delegate().openFile(QStringLiteral("/ignored.dvproj"));
    EXPECT_TRUE(delegate().pendingDocumentPath().isEmpty()) << "ignored while exporting";
    delegate().setEnterConvertWindow(false);

    window().hide();
    delegate().showStartupWindow();
    delegate().openFiles({QStringLiteral("/first.dvproj"), QStringLiteral("/second.dvproj")});
    EXPECT_EQ(delegate().pendingDocumentPath(), QStringLiteral("/second.dvproj"));
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(startupWindow()->isVisible());
    EXPECT_EQ(controller().library().shownCategory(), MainWindow::Category::Media);
    EXPECT_TRUE(testsupport::waitUntil([&] { return delegate().pendingDocumentPath().isEmpty(); }, 2000));
}

// A later start hands `paths` over, as a second start of the program does: from its own
// thread, answered once this copy's event loop has read them.
void handOver(const QString& basePath, const QStringList& paths)
{
    std::future<SingleInstance::Role> role = std::async(std::launch::async, [&] {
        SingleInstance later(basePath);
        return later.claimOrHandOver(paths, 10'000);
    });
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return role.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10'000));
    EXPECT_EQ(role.get(), SingleInstance::Role::HandedOver);
}

// The question boxes on screen.
int shownQuestions()
{
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += qobject_cast<QMessageBox*>(widget) && widget->isVisible();
    return shown;
}

// A second start hands over a saved project while the project here is edited (twice, as an
// impatient user starts it again while the question waits). One question comes up, in front
// of the main window; once it is answered by a click no question is left on screen and the
// main window takes clicks again.
TEST_F(AppDelegateTest, AProjectHandedOverWhileEditedAsksOnceAndTheAnswerFreesTheMainWindow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleInstance first(folder.filePath(QStringLiteral("run")));
    ASSERT_EQ(first.claimOrHandOver({}), SingleInstance::Role::First);
    QObject::connect(&first, &SingleInstance::pathsHandedOver, &delegate(), &Video_EditorAppDelegate::openFiles);
    const QString clip = folder.filePath(QStringLiteral("red.mp4"));
    ASSERT_TRUE(QFile::copy(rendertest::mediaFile(QStringLiteral("red"), 440, 1000), clip));
    DocumentSheets& sheets = controller().documents();
    const QString handed = folder.filePath(QStringLiteral("Handed.dvproj"));
    placeMediaFile(clip, 1000);
    ASSERT_TRUE(sheets.document().saveDocumentByPath(handed));
    const QString here = folder.filePath(QStringLiteral("Here.dvproj"));
    ASSERT_TRUE(sheets.document().saveDocumentByPath(here));

    struct Case {
        const char* answer;
        const char* projectAfter;  // "Here" or "Handed"
        MainWindow::Category clicked;
    };
    const Case cases[] = {
        {"Cancel", "Here", MainWindow::Title},
        {"Don't Save", "Handed", MainWindow::Effect},
        {"Save", "Handed", MainWindow::PIP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        if (sheets.document().projectPath() != here) {
            sheets.openDocumentByPath(here);
            ASSERT_TRUE(testsupport::waitUntil([&] { return !sheets.isOpening(); }, 30'000));
        }
        placeMediaFile(clip, 1000, 1000);
        postProjectChanged(true);
        for (int start = 0; start < 2; ++start) {
            handOver(folder.filePath(QStringLiteral("run")), {handed});
            ASSERT_TRUE(testsupport::waitUntil([&] { return delegate().pendingDocumentPath().isEmpty(); }, 2000));
        }
        QMessageBox* prompt = sheets.savePrompt();
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_EQ(shownQuestions(), 1);

        for (QAbstractButton* button : prompt->buttons())
            if (button->text() == QLatin1String(c.answer))
                QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !sheets.savePrompt() && !sheets.isOpening(); }, 30'000));
        EXPECT_EQ(shownQuestions(), 0);
        EXPECT_EQ(sheets.document().projectPath(),
                  folder.filePath(QLatin1String(c.projectAfter) + QStringLiteral(".dvproj")));
        EXPECT_EQ(sheets.alert(), nullptr);

        // Through the window, as the window system delivers a click: a window a question
        // still blocks drops it.
        const QWidget* button = window().resourceButton(c.clicked);
        QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&window(), button->rect().center()));
        EXPECT_TRUE(testsupport::waitUntil([&] { return controller().library().shownCategory() == c.clicked; }, 1000))
            << "the main window takes the click";
    }
}

}  // namespace
