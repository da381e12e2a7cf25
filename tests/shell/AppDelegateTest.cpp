// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "shell/DocumentSheets.h"
#include "shell/LocalUsageStatistics.h"
#include "shell/StartupButton.h"
#include "shell/StartupWndController.h"
#include "shell/Video_EditorAppDelegate.h"
#include "support/TestEnvironment.h"
#include "toolkit/TQStateExtensionButton.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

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
    QWidget* startupWindow() { return delegate().startupWndController()->window(); }
    // The project gets a clip and the window its edited mark, as an edit gives them.
    void editProject()
    {
        place(ClipTypeVideo, 3000);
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

TEST_F(AppDelegateTest, ClosingTheMainWindowEmptiesTheProjectAndShowsTheStartupWindowWhoseExitEndsTheProgram)
{
    place(ClipTypeVideo, 3000);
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
    EXPECT_EQ(controller().shownCategory(), MainWindow::Category::Media);
    EXPECT_TRUE(testsupport::waitUntil([&] { return delegate().pendingDocumentPath().isEmpty(); }, 2000));
}

}  // namespace
