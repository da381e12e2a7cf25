// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive tools find at the top of the program: the application's accessible children,
// which the desktop's accessibility bus exports as the program's windows. With the program as
// it starts (the start-up window, the main window and the Share window made at launch) and a
// project opened as the desktop opens one, they are the windows on screen, and every control in
// them is named by what it is rather than by the value it shows; the same while the Share window
// is up on each of its pages with its list of formats open, and once it was left.

#include "MainWindowFixture.h"
#include "RenderFixtures.h"

#include "export/ExportWndController.h"
#include "export/FormatPageViewController.h"
#include "export/SuspensionWindow.h"
#include "shell/DocumentSheets.h"
#include "shell/ExportWndAdapter.h"
#include "shell/ExportWndSession.h"
#include "shell/MainWindow.h"
#include "shell/Video_EditorAppDelegate.h"
#include "support/AccessibleTree.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// The parts of windows Qt made a top-level window of their own, which assistive tools would
// list, and the window system show, apart from their window.
QStringList partsMadeWindows()
{
    QStringList parts;
    for (const QWidget* widget : QApplication::allWidgets()) {
        if (!widget->isWindow() && widget->windowHandle() && !widget->windowHandle()->parent())
            parts << QStringLiteral("%1 in %2")
                         .arg(QLatin1String(widget->metaObject()->className()),
                              QLatin1String(widget->window()->metaObject()->className()));
    }
    return parts;
}

// The main window with the application delegate around it, launched as main() launches it.
class ApplicationTreeTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _delegate = std::make_unique<Video_EditorAppDelegate>();
        _delegate->initWindows();
        _delegate->applicationDidFinishLaunching();
    }
    void TearDown() override
    {
        _delegate.reset();
        MainWindowFixture::TearDown();
    }

    // A saved project of one clip, opened as the desktop hands a project file to the program.
    void openProject()
    {
        DocumentSheets& sheets = controller().documents();
        placeMediaFile(rendertest::mediaFile(QStringLiteral("red"), 440, 1000), 1000);
        const QString path = _folder.filePath(QStringLiteral("Harbour.dvproj"));
        ASSERT_TRUE(sheets.document().saveDocumentByPath(path));
        _delegate->openFile(path);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return _delegate->pendingDocumentPath().isEmpty() && !sheets.isOpening(); }, 30'000));
        ASSERT_EQ(sheets.document().projectPath(), path);
        ASSERT_TRUE(window().isVisible());
    }

    ExportWndController& share() const
    {
        return static_cast<ExportWndAdapter*>(_delegate->exportSession().exportWindow())->controller();
    }

    // The application lists the windows on screen, `shown` among them, and nothing else; no
    // control in them is unnamed or named by its value.
    static void expectOnlyShownWindowsListed(const std::initializer_list<QWidget*>& shown)
    {
        const QStringList parts = partsMadeWindows();
        EXPECT_TRUE(parts.isEmpty()) << parts.join(QLatin1Char('\n')).toStdString();
        const QStringList notShown = testsupport::applicationChildrenNotShown();
        EXPECT_TRUE(notShown.isEmpty()) << notShown.join(QLatin1Char('\n')).toStdString();
        const QObjectList listed = testsupport::applicationChildren();
        for (QWidget* window : shown)
            EXPECT_TRUE(listed.contains(window)) << window->metaObject()->className();
        for (QObject* window : listed) {
            const QStringList unnamed = testsupport::unnamedControls(window);
            EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
        }
    }

    std::unique_ptr<Video_EditorAppDelegate> _delegate;
    QTemporaryDir _folder;
};

TEST_F(ApplicationTreeTest, TheProgramListsItsShownWindowsOnlyBeforeAndAfterTheShareWindowWasUsed)
{
    openProject();
    {
        SCOPED_TRACE("a project open, the Share window never opened");
        expectOnlyShownWindowsListed({&window()});
    }

    _delegate->exportSession().clickExportAction();
    ExportWndController& shareWindow = share();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shareWindow));
    // Each page as its toolbar item shows it, the last the Formats page.
    for (const QString& page : {ExportWndController::DevicesItemIdentifier, ExportWndController::YoutubeItemIdentifier,
                                ExportWndController::FacebookItemIdentifier, ExportWndController::DVDItemIdentifier,
                                ExportWndController::FormatsItemIdentifier}) {
        SCOPED_TRACE(page.toStdString());
        QAction* item = shareWindow.itemWithIdentifier(page);
        ASSERT_NE(item, nullptr);
        item->trigger();
        QCoreApplication::processEvents();
        expectOnlyShownWindowsListed({&window(), &shareWindow});
    }
    QTest::mouseClick(shareWindow.formatPage()->formatButton(), Qt::LeftButton);
    QWidget* formats = shareWindow.formatPage()->mainListWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(formats));
    {
        SCOPED_TRACE("the list of formats open");
        expectOnlyShownWindowsListed({&window(), &shareWindow, formats});
    }

    shareWindow.formatPage()->orderOutAllListWnd();
    QTest::mouseClick(shareWindow.cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shareWindow.isVisible(); }));
    SCOPED_TRACE("the Share window left");
    expectOnlyShownWindowsListed({&window()});
}

}  // namespace
