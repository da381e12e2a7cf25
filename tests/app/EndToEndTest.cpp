// The editor end to end, as a user works with it: started in this process as main() starts it
// (offscreen, dummy sound, the test's private home), a new 16:9 project chosen in the start-up
// window, a clip and a picture added through File ▸ Add Video Files…, played, saved with
// Save As and the program quit with Ctrl+Q. Then this program runs again as a new process on
// the same home (its second half, chosen by a filter) and opens the project through
// File ▸ Open Recent: the clips are where they were, and saving it again writes the same files.

#include "RenderFixtures.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/clips/CommonClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "platform/NotificationCenter.h"
#include "platform_widgets/WidgetDialogService.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerViewController.h"
#include "shell/DocumentPanel.h"
#include "shell/DocumentSheets.h"
#include "shell/MainMenu.h"
#include "shell/MainWndController.h"
#include "shell/StartupButton.h"
#include "shell/StartupWndController.h"
#include "shell/Video_EditorAppDelegate.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineViewController.h"
#include "toolkit/ImageButton.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

constexpr int kLongWaitMs = 60000;
// What the first half leaves for the second: the saved project and the clips as they were.
const char* const kProjectVariable = "EDITOR_END_TO_END_PROJECT";
const char* const kSpansVariable = "EDITOR_END_TO_END_SPANS";

// The editor as main() runs it (without the one-copy-per-user claim, which the program's own
// tests cover), ended as main() ends it.
class RunningEditor {
public:
    RunningEditor()
    {
        platform::DialogService::install(&_dialogs);
        platform::NotificationCenter::defaultCenter().addObserver(
            NLEResourceLibInitFinishNotification, {}, [this](const platform::Notification&) { _libraryStarted = true; },
            &_context);
        _delegate = std::make_unique<Video_EditorAppDelegate>();
        _delegate->applicationWillFinishLaunching();
        _delegate->applicationDidFinishLaunching();
    }
    ~RunningEditor()
    {
        _delegate->applicationWillTerminate();
        _delegate.reset();
        CommonTimeline::defaultCommonTimeline().releaseObjects();
        ReleaseGlobalData();
        platform::DialogService::install(nullptr);
    }

    Video_EditorAppDelegate& delegate() { return *_delegate; }
    bool libraryStarted() const { return _libraryStarted; }

private:
    platform::WidgetDialogService _dialogs;
    QObject _context;
    std::atomic<bool> _libraryStarted{false};
    std::unique_ptr<Video_EditorAppDelegate> _delegate;
};

MainWndController& mainWindowController()
{
    return MainWndController::shareMainWndController();
}

MainWindow& mainWindow()
{
    return *mainWindowController().window();
}

// The main track's clips as "start-end", in order.
QString mainTrackSpans()
{
    QStringList spans;
    for (const auto& clip : CommonTimeline::defaultCommonTimeline().CommonTrackByType(TrackTypeVideo, 0)->getAllClips())
        spans << QStringLiteral("%1-%2").arg(clip->position()).arg(clip->position() + clip->duration());
    return spans.join(QLatin1Char(' '));
}

// The user clicks `item` in the open `menu`.
void clickItem(QMenu* menu, QAction* item)
{
    ASSERT_TRUE(testsupport::waitUntil([menu] { return menu->isVisible(); }));
    QTest::mouseMove(menu, menu->actionGeometry(item).center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// The user opens the top-level menu titled `title` of the main window's menu bar.
QMenu* openMenu(const QString& title)
{
    QMenuBar* bar = mainWindow().menuBar();
    for (QAction* top : bar->actions()) {
        if (top->text() != title)
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        return top->menu();
    }
    ADD_FAILURE() << "no menu " << title.toStdString();
    return nullptr;
}

// The user chooses File ▸ `selector`'s item.
void chooseFromFileMenu(const char* selector)
{
    QMenu* file = openMenu(QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    clickItem(file, mainWindowController().mainMenu().action(QString::fromLatin1(selector)));
}

// Puts `text` into the name field of the file panel `panel` (as pasted: typing would open the
// field's completion list) and presses Return.
void typeIntoPanel(QFileDialog* panel, const QString& text)
{
    auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

// The main window's file panel open now, or null.
QFileDialog* shownPanel()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<QFileDialog*>(window); panel && panel->isVisible())
            return panel;
    for (auto* panel : mainWindow().findChildren<QFileDialog*>())
        if (panel->isVisible())
            return panel;
    return nullptr;
}

bool isAnyMessageBoxShown()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(window) && window->isVisible())
            return true;
    for (auto* box : mainWindow().findChildren<QMessageBox*>())
        if (box->isVisible())
            return true;
    return false;
}

// Every file of the document folder `path` with its bytes.
QMap<QString, QByteArray> documentFiles(const QString& path)
{
    QMap<QString, QByteArray> files;
    QDirIterator entries(path, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString file = entries.next();
        files.insert(QDir(path).relativeFilePath(file), testsupport::readFile(file));
    }
    return files;
}

// Copies the document folder `from` to `to`.
void copyDocument(const QString& from, const QString& to)
{
    for (auto [name, bytes] : documentFiles(from).asKeyValueRange())
        ASSERT_TRUE(testsupport::writeFile(to + QLatin1Char('/') + name, bytes));
}

// The share of the picture's pixels that are not black.
double litShare(const QImage& picture)
{
    int lit = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            lit += qGray(picture.pixel(x, y)) > 40 ? 1 : 0;
    return double(lit) / ((picture.height() / 4 + 1) * (picture.width() / 4 + 1));
}

// The user presses Ctrl+Q in the main window: the program ends without a question.
void quitWithKey(RunningEditor& editor)
{
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    QTest::keyClick(&mainWindow(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(isAnyMessageBoxShown());
    EXPECT_TRUE(editor.delegate().hasTerminated());
}

// The user clicks the start-up window's new 16:9 project.
void chooseNewWidescreenProject(RunningEditor& editor)
{
    StartupWndController* startup = editor.delegate().startupWndController();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(startup->window()));
    QTest::mouseClick(startup->btnCreate169Project(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([] { return mainWindow().isVisible(); }));
    EXPECT_FALSE(startup->window()->isVisible());
    EXPECT_EQ(g_projectType, 0);
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
}

TEST(EndToEnd, ANewProjectWithAClipAndAPictureIsPlayedSavedAndOpenedAgainByTheNextStart)
{
    const QString media = testsupport::makeScratchFolder(QStringLiteral("end-to-end media"));
    const QString clip = rendertest::ffmpegFile(
        QStringLiteral("Harbour.mp4"), {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=3", "-f", "lavfi",
                                        "-i", "sine=frequency=440:sample_rate=48000:duration=3", "-c:v", "libx264",
                                        "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
    const QString picture =
        rendertest::ffmpegFile(QStringLiteral("Sunset.png"), {"-f", "lavfi", "-i", "testsrc2=size=1280x720", "-frames:v", "1"});
    ASSERT_TRUE(QFile::copy(clip, media + "/Harbour.mp4") && QFile::copy(picture, media + "/Sunset.png"));
    const QString projects = testsupport::makeScratchFolder(QStringLiteral("end-to-end projects"));
    QString spans;
    {
        RunningEditor editor;
        chooseNewWidescreenProject(editor);
        ASSERT_TRUE(testsupport::waitUntil([&] { return editor.libraryStarted(); }, kLongWaitMs));

        chooseFromFileMenu("addVideoFiles:");
        QFileDialog* panel = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] { return (panel = shownPanel()) != nullptr; }));
        typeIntoPanel(panel, QStringLiteral("\"%1/Harbour.mp4\" \"%1/Sunset.png\"").arg(media));
        ASSERT_TRUE(testsupport::waitUntil(
            [] { return CommonTimeline::defaultCommonTimeline().CommonTrackByType(TrackTypeVideo, 0)->getAllClips().size() == 2 &&
                        !mainWindowController().timelineViewController()->importer().isImporting(); },
            kLongWaitMs));
        spans = mainTrackSpans();
        EXPECT_TRUE(spans.startsWith(QStringLiteral("0-3000 3000-"))) << spans.toStdString();
        EXPECT_TRUE(mainWindow().isWindowModified());

        PlayerViewController* preview = mainWindowController().playerViewController();
        ImageButton* play = nullptr;
        for (auto* button : preview->findChildren<ImageButton*>())
            if (button->toolTip() == platform::LocalizedString(QStringLiteral("PlayTip")))
                play = button;
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(testsupport::waitUntil([&] { return play->isEnabled(); }, kLongWaitMs));
        QTest::mouseClick(play, Qt::LeftButton);
        const TimelinePlayerSync& sync = mainWindowController().timelineViewController()->playerSync();
        EXPECT_TRUE(testsupport::waitUntil([&] { return sync.currentVernierTime() >= 1000; }, kLongWaitMs))
            << "the playhead moves";
        EXPECT_GT(litShare(preview->playerView()->grab().toImage()), 0.2) << "the preview shows the clip";
        // Pause; on a slow machine playback may have reached the end and stopped by itself, and
        // a click would start it again (it then stops at the end within the long wait).
        if (preview->player()->isPlay())
            QTest::mouseClick(play, Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !preview->player()->isPlay(); }, kLongWaitMs));

        QTest::keyClick(&mainWindow(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(testsupport::waitUntil([&] { return (panel = shownPanel()) != nullptr; }));
        typeIntoPanel(panel, projects + QStringLiteral("/Trip"));
        ASSERT_TRUE(testsupport::waitUntil([] { return !mainWindow().isWindowModified(); }, kLongWaitMs));
        EXPECT_EQ(mainWindowController().documents().document().projectPath(), projects + "/Trip.dvproj");
        quitWithKey(editor);
    }
    copyDocument(projects + "/Trip.dvproj", projects + "/first save");

    const testsupport::ProcessResult secondStart = testsupport::runProcess(
        QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EndToEnd.SecondStartOpensTheProjectFromOpenRecent")},
        {QStringLiteral("EDITOR_TEST_HOME=") + testsupport::homeFolder(),
         QString::fromLatin1(kProjectVariable) + QLatin1Char('=') + projects + "/Trip.dvproj",
         QString::fromLatin1(kSpansVariable) + QLatin1Char('=') + spans},
        4 * kLongWaitMs);
    EXPECT_TRUE(secondStart.succeeded()) << secondStart.output.toStdString() << secondStart.errors.toStdString();
    EXPECT_TRUE(secondStart.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << secondStart.output.toStdString();
    const QMap<QString, QByteArray> firstSave = documentFiles(projects + "/first save");
    EXPECT_FALSE(firstSave.isEmpty());
    EXPECT_EQ(documentFiles(projects + "/Trip.dvproj"), firstSave)
        << "saving the opened project again writes what the first save wrote";
}

// The second half, run by the first as a new process on its home.
TEST(EndToEnd, SecondStartOpensTheProjectFromOpenRecent)
{
    const QString project = qEnvironmentVariable(kProjectVariable);
    if (project.isEmpty())
        GTEST_SKIP() << "run by the first half of the end-to-end test";
    RunningEditor editor;
    chooseNewWidescreenProject(editor);
    ASSERT_TRUE(testsupport::waitUntil([&] { return editor.libraryStarted(); }, kLongWaitMs));

    QMenu* file = openMenu(QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    QMenu* recent = mainWindowController().mainMenu().openRecentMenu();
    clickItem(file, recent->menuAction());
    ASSERT_TRUE(testsupport::waitUntil([recent] { return recent->isVisible(); }));
    ASSERT_FALSE(recent->actions().isEmpty());
    QAction* entry = recent->actions().first();
    EXPECT_EQ(entry->text(), QStringLiteral("Trip.dvproj"));
    clickItem(recent, entry);

    DocumentSheets& documents = mainWindowController().documents();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return documents.document().projectPath() == project && !documents.isOpening(); }, kLongWaitMs));
    EXPECT_EQ(mainTrackSpans(), qEnvironmentVariable(kSpansVariable));
    EXPECT_TRUE(mainWindow().windowTitle().startsWith(QStringLiteral("Trip"))) << mainWindow().windowTitle().toStdString();
    EXPECT_FALSE(mainWindow().isWindowModified());

    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    QTest::keyClick(&mainWindow(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (panel = shownPanel()) != nullptr; }));
    typeIntoPanel(panel, project);
    auto* savePanel = qobject_cast<DocumentPanel*>(panel);
    ASSERT_NE(savePanel, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return savePanel->replacePrompt() && savePanel->replacePrompt()->isVisible(); }));
    QAbstractButton* replace = nullptr;
    for (QAbstractButton* button : savePanel->replacePrompt()->buttons())
        if (button->text() == platform::LocalizedString(QStringLiteral("Replace")))
            replace = button;
    ASSERT_NE(replace, nullptr);
    QTest::mouseClick(replace, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([] { return !shownPanel(); }, kLongWaitMs));
    quitWithKey(editor);
}

}  // namespace
