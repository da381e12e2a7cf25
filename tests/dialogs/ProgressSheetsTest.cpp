// SPDX-License-Identifier: GPL-3.0-or-later
// The progress sheets: the project task sheet on a window with and without another sheet, and
// the import sheet following a real import into the media list (per-file text, failures in
// an alert, Cancel), following only its owner, and refusing bad notices calmly.

#include "MediaFixtures.h"
#include "TimelineFixture.h"

#include "dialogs/ImportProgressWndController.h"
#include "dialogs/ImportProjectWndController.h"
#include "dialogs/InfoAlertController.h"
#include "dialogs/ProgressSpinner.h"
#include "dialogs/WindowSheet.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/CommonTimelineDelegate.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "support/LoggedLines.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using enginetest::Media;
using enginetest::mediaFile;

namespace {

// Checks the sheets first by calling them and posting notices by hand, then under a real import.
// There ImportOwner posts the start notice and hands the files to the shared timeline, whose
// delegate calls it turns into progress and end notices. A sheet reacts to notices whose sender is
// the object it was built with, and hands failures over to the shared alert. The notification
// centre, the timeline and that alert outlive a single test, so the import fixture closes the
// alert and clears the delegate afterwards.
platform::NotificationCenter& centre()
{
    return platform::NotificationCenter::defaultCenter();
}

// A shown window standing in for the main window.
std::unique_ptr<QWidget> shownWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(800, 500);
    window->show();
    // The window must be on screen before clickReaches() can send a click to its native handle.
    // EXPECT is used because the function returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// Whether a click at the window's middle reaches it (a window-modal sheet blocks it).
bool clickReaches(QWidget& window)
{
    // The button covers the whole window for the length of this call, so a click that gets through
    // has to land on it.
    QPushButton probe(&window);
    probe.setGeometry(0, 0, window.width(), window.height());
    probe.show();
    bool clicked = false;
    QObject::connect(&probe, &QPushButton::clicked, [&clicked] { clicked = true; });
    // Sent to the native window and not to the button: that way the click passes Qt's modality
    // check, which a click sent straight to a widget would skip.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, window.rect().center());
    return clicked;
}

// The alert is one shared object, so one left open by a test would still be visible in the next. A
// hidden alert is left alone.
void closeSharedAlert()
{
    InfoAlertController* alert = InfoAlertController::sharedAlertController();
    if (alert->isVisible())
        alert->reject();
}

}  // namespace

// Assistive tools and the sheet's frame name it after its task.
TEST(ProjectTaskSheet, IsNamedAfterItsTask)
{
    std::unique_ptr<QWidget> window = shownWindow();
    ImportProjectWndController sheet;
    sheet.beginSheetForWindow(window.get());
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&sheet);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Opening the project..."));
    // The interface fetched before the change is asked again, so the name has to follow the label
    // and not be fixed when the sheet opens.
    sheet.setTaskDescription(QStringLiteral("Reading the media..."));
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Reading the media..."));
    sheet.endSheet();
}

// Follows one sheet from opening to end. While shown it is attached to the window, spins and
// blocks clicks; endSheet() must undo all three, or the window would stay unusable.
TEST(ProjectTaskSheet, CoversItsWindowWithASpinnerUntilEnded)
{
    std::unique_ptr<QWidget> window = shownWindow();
    ImportProjectWndController sheet;
    EXPECT_EQ(sheet.lblTaskDescription()->text(), QStringLiteral("Opening the project..."));
    sheet.beginSheetForWindow(window.get());
    EXPECT_EQ(WindowSheet::attachedSheet(window.get()), &sheet);
    EXPECT_EQ(sheet.wndSheetParent(), window.get());
    EXPECT_TRUE(sheet.progShower()->isAnimating());
    EXPECT_FALSE(clickReaches(*window));

    sheet.endSheet();
    EXPECT_FALSE(sheet.isVisible());
    // endSheet() closes with AbortedReturn, also when the task has simply finished.
    EXPECT_EQ(sheet.result(), ImportProjectWndController::AbortedReturn);
    EXPECT_FALSE(sheet.progShower()->isAnimating());
    EXPECT_EQ(WindowSheet::attachedSheet(window.get()), nullptr);
    EXPECT_TRUE(clickReaches(*window));
}

TEST(ProjectTaskSheet, AWindowThatHasASheetKeepsItAndShowsNothingMore)
{
    std::unique_ptr<QWidget> window = shownWindow();
    ImportProjectWndController other;
    other.beginSheetForWindow(window.get());
    ImportProjectWndController sheet;
    sheet.beginSheetForWindow(window.get());
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(sheet.progShower()->isAnimating());
    // The refused sheet still remembers the window it was asked for, even though it is not
    // attached to it.
    EXPECT_EQ(sheet.wndSheetParent(), window.get());
    // Ending the sheet that was not shown must not detach or close the one that holds the window.
    sheet.endSheet();
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(WindowSheet::attachedSheet(window.get()), &other);
    other.endSheet();
}

TEST(ProjectTaskSheet, TakesOnlyTextAsItsTaskAndNeedsAWindow)
{
    ImportProjectWndController sheet;
    sheet.setTaskDescription(QStringLiteral("Saving the project..."));
    // A QVariant holding 42 could be converted to the text "42", so this checks that the stored
    // type counts and not convertibility. The invalid QVariant on the next line must not clear the
    // text either.
    sheet.setTaskDescription(42);
    sheet.setTaskDescription(QVariant());
    EXPECT_EQ(sheet.lblTaskDescription()->text(), QStringLiteral("Saving the project..."));

    // Created before the call so that the message about the missing window is caught.
    testsupport::LoggedLines log;
    sheet.beginSheetForWindow(nullptr);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("parent window can not be nil")));
}

TEST(ProjectTaskSheet, FollowsItsWindowAndIsNotOwnedByIt)
{
    auto window = shownWindow();
    ImportProjectWndController sheet;
    sheet.beginSheetForWindow(window.get());
    window->move(window->x() + 40, window->y() + 30);
    // The move reaches the sheet through events, hence the wait. The top of the sheet's frame
    // meets the top of the window's content area, since geometry() leaves out the window's own
    // frame.
    EXPECT_TRUE(testsupport::waitUntil([&] { return sheet.frameGeometry().top() == window->geometry().top(); }));
    EXPECT_EQ(sheet.geometry().center().x(), window->geometry().center().x());
    // The sheet is a local variable. Were it a child of the window, this line would delete an
    // object that is not on the heap.
    window.reset();  // the sheet goes off screen with its window, and stays its maker's
    EXPECT_FALSE(sheet.isVisible());
}

TEST(ImportSheet, FollowsOnlyItsOwnersImports)
{
    std::unique_ptr<QWidget> timelineWindow = shownWindow();
    std::unique_ptr<QWidget> libraryWindow = shownWindow();
    // The values are not used; the two addresses tell the senders apart.
    int timelineOwner = 0, libraryOwner = 0;
    const QVariant timelineSender = platform::notificationObject(&timelineOwner);
    ImportProgressWndController timelineSheet(timelineSender);
    timelineSheet.setModalForWindow(timelineWindow.get());
    ImportProgressWndController librarySheet(platform::notificationObject(&libraryOwner));
    librarySheet.setModalForWindow(libraryWindow.get());

    centre().postNotificationName(ImportFileDidStartNotification, timelineSender);
    EXPECT_TRUE(timelineSheet.isVisible());
    EXPECT_FALSE(librarySheet.isVisible());
    EXPECT_EQ(timelineSheet.lblLoadingFile()->text(), QStringLiteral("Loading file..."));
    EXPECT_TRUE(timelineSheet.btnCancelLoad()->isEnabled());
    EXPECT_EQ(timelineSheet.prgLoading()->maximum(), 0);  // running

    // The empty payload names no failed file, so the sheet closes without raising the alert.
    notice::ImportFileDidEnd.post(timelineSender, {});
    EXPECT_FALSE(timelineSheet.isVisible());
    EXPECT_FALSE(InfoAlertController::sharedAlertController()->isVisible());
}

TEST(ImportSheet, AProgressNoticeNamesTheFileAndItsPlaceCountedFromOne)
{
    int owner = 0;
    const QVariant sender = platform::notificationObject(&owner);
    ImportProgressWndController sheet(sender);
    // The payload is a zero-based index, a total and a path: index 0 of 2 reads "(1/2)". The text
    // is set although the sheet has no window and is not shown.
    notice::ImportingFile.post(sender, {0, 2, QStringLiteral("/media/a.mp4")});
    EXPECT_EQ(sheet.lblLoadingFile()->text(), QStringLiteral("Loading files(1/2):\n/media/a.mp4"));
}

TEST(ImportSheet, FailedEntriesAreListedByTheirLastPathComponentWithWhyAsASentence)
{
    // An entry is either a path or a map with a name and an optional reason. The trailing slash of
    // "/media/DVD/VIDEO_TS/" is ignored, so its last component is "VIDEO_TS" and not empty. "it is
    // empty" gets a capital and a full stop.
    const QVariantList failed = {QStringLiteral("/media/holiday/beach.mp4"),
                                 QVariantMap{{"name", "/media/b/noise.wav"}}, QStringLiteral("/media/DVD/VIDEO_TS/"),
                                 QStringLiteral("plain.mov"),
                                 QVariantMap{{"name", "/media/c/empty.mp4"}, {"reason", "it is empty"}}};
    EXPECT_EQ(ImportProgressWndController::loadFailedDetails(failed),
              QStringLiteral("beach.mp4\r\nnoise.wav\r\nVIDEO_TS\r\nplain.mov\r\nempty.mp4 \u2014 It is empty."));
    EXPECT_EQ(ImportProgressWndController::loadFailedMessage(1),
              QStringLiteral("Loading completed. 1 file failed to load!"));
    EXPECT_EQ(ImportProgressWndController::loadFailedMessage(2),
              QStringLiteral("Loading completed. 2 files failed to load!"));
}

TEST(ImportSheet, AfterItIsGoneNoticesAndCancelReachNothing)
{
    int owner = 0;
    const QVariant sender = platform::notificationObject(&owner);
    int cancelled = 0;
    {
        // Lives in an inner block so that it is destroyed before the notices below are posted.
        ImportProgressWndController sheet(sender);
        sheet.setCancelLoadTarget([&cancelled] { ++cancelled; });
        sheet.setCancelLoadTarget({});  // an empty action changes nothing
        std::unique_ptr<QWidget> window = shownWindow();
        sheet.setModalForWindow(window.get());
        sheet.showSheet();
        QTest::mouseClick(sheet.btnCancelLoad(), Qt::LeftButton);
        EXPECT_EQ(cancelled, 1);
        // The button is disabled by the first click, so the cancel action cannot be asked for
        // twice in one load.
        EXPECT_FALSE(sheet.btnCancelLoad()->isEnabled());
        sheet.mediaLoaderDidEndLoad({});
    }
    centre().postNotificationName(ImportFileDidStartNotification, sender);
    notice::ImportingFile.post(sender, {0, 1, QStringLiteral("x")});
    // Names a failed file on purpose: a sheet still registered would raise the alert that the next
    // check looks for.
    notice::ImportFileDidEnd.post(sender, {QStringList{QStringLiteral("x")}});
    EXPECT_FALSE(InfoAlertController::sharedAlertController()->isVisible());
    EXPECT_EQ(cancelled, 1);
}

namespace {

// The owner of an import sheet, as the media library is: it posts the three notifications
// with itself as their object, the progress from the import's worker thread.
class ImportOwner : public CommonTimelineDelegate {
public:
    // The owner's address serves as the sender, and the same address goes with the notices it
    // posts, which ties this sheet to this owner.
    explicit ImportOwner(QWidget* window) : sheet(platform::notificationObject(this))
    {
        sheet.setModalForWindow(window);
        sheet.setCancelLoadTarget([] { CommonTimeline::defaultCommonTimeline().cancelAddingFilesToResManager(); });
        // A direct connection runs the lambda on the thread that emits the signal, so
        // `textsOnMain` records where the text was really changed. A queued one would move the
        // call to the sheet's thread and hide a mistake.
        QObject::connect(
            &sheet, &ImportProgressWndController::loadingTextChanged, &sheet,
            [this](const QString& text) {
                texts.append(text);
                textsOnMain = textsOnMain && platform::isMainThread();
            },
            Qt::DirectConnection);
    }

    // The delegate is set before files are added, so no callback is missed, and the start notice
    // comes first, so "Loading file..." precedes the names of the files.
    void import(const QStringList& files)
    {
        CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
        timeline.setDelegate(this);
        centre().postNotificationName(ImportFileDidStartNotification, platform::notificationObject(this));
        timeline.addFilesToFileResourceManager(files);
    }
    bool waitForEnd()
    {
        return testsupport::waitUntil([this] { return ended; }, 60000);
    }

    void timelineAddingFilesChangeProcess(const ImportProgress& progress) override
    {
        notice::ImportingFile.post(platform::notificationObject(this), progress);
        // Runs after the notice is posted, so a test's hook acts when the progress has already
        // been announced.
        if (onProgress)
            onProgress(progress);
    }
    void timelineAddingFilesComplete() override
    {
        notice::ImportFileDidEnd.post(platform::notificationObject(this),
                                      {CommonTimeline::defaultCommonTimeline().missFiles()});
        // Set last, so that waitForEnd() does not return before the end notice has been posted.
        ended = true;
    }

    ImportProgressWndController sheet;
    QStringList texts;
    bool textsOnMain = true;
    bool ended = false;
    std::function<void(const ImportProgress&)> onProgress;
};

class ImportSheetUnderAnImport : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        folder = testsupport::makeScratchFolder(QStringLiteral("import-sheet"));
        window = shownWindow();
    }
    void TearDown() override
    {
        closeSharedAlert();
        // The owners are locals of the tests and gone by now; the shared timeline must not keep a
        // pointer to one.
        timeline().setDelegate(nullptr);
        LibraryFixture::TearDown();
    }

    // Writes 20000 equal bytes under a media file's name: the file exists and is not empty, but
    // importing it has to fail.
    QString corrupt(const QString& name) const
    {
        QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(testsupport::writeFile(path, QByteArray(20000, '\x5a')));
        return path;
    }
    static int mediaListSize() { return int(timeline().allResourcesByType(ResourceType::Video).size()); }

    QString folder;
    std::unique_ptr<QWidget> window;
};

}  // namespace

TEST_F(ImportSheetUnderAnImport, NamesEachFileThenListsTheOneThatFailed)
{
    ImportOwner owner(window.get());
    const QString movie = mediaFile(Media::Movie);
    owner.import({movie, corrupt("broken.mp4")});
    EXPECT_TRUE(owner.sheet.isVisible());
    EXPECT_FALSE(clickReaches(*window));
    ASSERT_TRUE(owner.waitForEnd());
    // Lets queued work, such as the alert that follows the sheet, run before the checks.
    QCoreApplication::processEvents();

    EXPECT_TRUE(owner.textsOnMain);
    EXPECT_EQ(owner.texts, (QStringList{"Loading file...", "Loading files(1/2):\n" + movie,
                                        "Loading files(2/2):\n" + folder + "/broken.mp4"}));
    EXPECT_FALSE(owner.sheet.isVisible());
    InfoAlertController* alert = InfoAlertController::sharedAlertController();
    // A window holds one sheet at a time, so the import sheet has to be gone before the alert can
    // be attached.
    ASSERT_EQ(WindowSheet::attachedSheet(window.get()), alert);
    EXPECT_EQ(alert->txtMessage()->text(), QStringLiteral("Loading completed. 1 file failed to load!"));
    EXPECT_EQ(alert->textvDetails()->toPlainText(), QStringLiteral("broken.mp4"));
    EXPECT_EQ(alert->txtShowDetails()->text(), QStringLiteral("Show details"));
    EXPECT_EQ(alert->btnFirst()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(alert->btnSecond()->isHidden());
    QTest::mouseClick(alert->btnFirst(), Qt::LeftButton);
    EXPECT_EQ(WindowSheet::attachedSheet(window.get()), nullptr);
    EXPECT_EQ(mediaListSize(), 1);
}

TEST_F(ImportSheetUnderAnImport, TwoFailuresAreFilesAndNoneShowNoAlert)
{
    ImportOwner owner(window.get());
    // A good file stands between the two bad ones, which shows that a failure does not stop the
    // import and that failures keep their order.
    owner.import({corrupt("a.mp4"), mediaFile(Media::Tone), corrupt("b.mov")});
    ASSERT_TRUE(owner.waitForEnd());
    QCoreApplication::processEvents();
    InfoAlertController* alert = InfoAlertController::sharedAlertController();
    ASSERT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->txtMessage()->text(), QStringLiteral("Loading completed. 2 files failed to load!"));
    EXPECT_EQ(alert->textvDetails()->toPlainText(), QStringLiteral("a.mp4\nb.mov"));  // "\r\n" is one line break
    QTest::mouseClick(alert->btnFirst(), Qt::LeftButton);

    // The second owner takes over the timeline's delegate and uses the same window while the first
    // still exists. Its import has no failures, so the alert has to stay closed.
    ImportOwner clean(window.get());
    clean.import({mediaFile(Media::Picture)});
    ASSERT_TRUE(clean.waitForEnd());
    QCoreApplication::processEvents();
    EXPECT_FALSE(clean.sheet.isVisible());
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(WindowSheet::attachedSheet(window.get()), nullptr);
}

TEST_F(ImportSheetUnderAnImport, CancelStopsTheImportBeforeItsNextFile)
{
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        // Copies under different names give the import four distinct files.
        const QString copy = folder + QStringLiteral("/take%1.mp4").arg(i);
        ASSERT_TRUE(QFile::copy(mediaFile(Media::Movie), copy));
        files.append(copy);
    }
    ImportOwner owner(window.get());
    // Clicks Cancel when the second file, index 1, is announced. Progress arrives on the import's
    // worker thread, and widgets may be used on the main thread only, so the click is passed over
    // to it.
    owner.onProgress = [&owner](const ImportProgress& progress) {
        if (progress.index == 1)
            platform::runOnMainThread([&owner] { QTest::mouseClick(owner.sheet.btnCancelLoad(), Qt::LeftButton); },
                                      true);
    };
    owner.import(files);
    ASSERT_TRUE(owner.waitForEnd());
    QCoreApplication::processEvents();
    // Files 0 and 1 are in the list: the one under way at the click is finished, and files 2 and 3
    // are not taken.
    EXPECT_EQ(mediaListSize(), 2);
    EXPECT_FALSE(owner.sheet.isVisible());
    // Files skipped by Cancel do not count as failures, so no alert appears.
    EXPECT_FALSE(InfoAlertController::sharedAlertController()->isVisible());
}
