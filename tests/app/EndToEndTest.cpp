// SPDX-License-Identifier: GPL-3.0-or-later
// Journeys through the editor as a user makes them, each judged by what the windows draw: the
// timeline's rows and clip boxes (kind and span of each, row by row), the media page's tiles,
// the total time, the window title and its edited mark.
//
// Each journey starts this program twice on one home, each start a process of its own that
// runs the editor as main() runs the program (offscreen, dummy sound, the test's private
// home). The first start makes a project through the windows, saves it and quits; the second
// opens it by one route (File ▸ Open Recent, the start-up window's Open Project…, the command
// line, or a later start of the program that hands the path to the running one) and must draw
// what the first drew once it had saved. One journey puts a clip on every kind of track through
// the library pages, the menus and the inspectors; its second start must also show in the
// inspectors what the first showed and the same pictures in the paused preview. A start's test
// is registered only in its own process, whose environment names the journey and the step.

#include "RenderFixtures.h"

#include "dialogs/OpenPanel.h"
#include "editors/AdjustRow.h"
#include "editors/InspectorSlider.h"
#include "editors/MedieEditWndCtrl.h"
#include "library/CategoryResourceViewDateSource.h"
#include "library/MediaResourceViewDateSource.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "pip_title/CaptionControls.h"
#include "pip_title/CaptionEditorWindowController.h"
#include "pip_title/PIPEditView.h"
#include "pip_title/PIPWndController.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "platform/NotificationCenter.h"
#include "platform_widgets/WidgetDialogService.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "shell/DocumentPanel.h"
#include "shell/DocumentSheets.h"
#include "shell/EditorWindows.h"
#include "shell/MainMenu.h"
#include "shell/MainWndController.h"
#include "shell/SingleInstance.h"
#include "shell/StartupButton.h"
#include "shell/StartupWndController.h"
#include "shell/Video_EditorAppDelegate.h"
#include "support/ChildProcess.h"
#include "support/RunningProgram.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TrackView.h"
#include "toolkit/CustomTextView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"
#include "toolkit/ResourceBackgroundView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

constexpr int kLongWaitMs = 60000;
const QChar kLineBreak = QLatin1Char('\n');

// The ways a saved project is opened again: File ▸ Open Recent, the start-up window's
// Open Project…, the command line, a later start handing the path to the running program.
enum class Route { OpenRecent, OpenProject, CommandLine, HandedOver };

// The editor as main() runs it: the start-up sequence with the documents of the command line
// and, for a copy that claims to be the one running (`claim`), the paths later starts hand
// over.
class RunningEditor {
public:
    explicit RunningEditor(const QStringList& documents = {}, bool claim = false)
    {
        platform::DialogService::install(&_dialogs);
        platform::NotificationCenter::defaultCenter().addObserver(
            NLEResourceLibInitFinishNotification, {}, [this](const platform::Notification&) { _libraryStarted = true; },
            &_context);
        _delegate = std::make_unique<Video_EditorAppDelegate>();
        if (claim) {
            _instance = std::make_unique<SingleInstance>(SingleInstance::defaultBasePath());
            EXPECT_EQ(_instance->claimOrHandOver({}), SingleInstance::Role::First);
            QObject::connect(_instance.get(), &SingleInstance::pathsHandedOver, _delegate.get(),
                             &Video_EditorAppDelegate::openFiles);
        }
        _delegate->launchWithDocuments(documents);
    }
    ~RunningEditor()
    {
        _delegate->applicationWillTerminate();
        _delegate.reset();
        _instance.reset();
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
    std::unique_ptr<SingleInstance> _instance;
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

DocumentSheets& documents()
{
    return mainWindowController().documents();
}

const char* const kClipKinds[] = {"video",  "audio", "voice",     "music",    "image",
                                  "effect", "title", "pip video", "pip image"};
const char* const kTrackKinds[] = {"video", "effect", "pip", "title", "audio", "record", "music"};

// What the main window draws, a line each: the title with a "*" while the project is edited,
// the total time, the media page's tiles, then every shown row of the timeline, top to bottom,
// with its clip boxes from left to right, each its clip's kind and its span in pixels.
QStringList drawnWindow()
{
    QStringList lines;
    lines << QStringLiteral("title: %1%2")
                 .arg(mainWindow().windowTitle().remove(QStringLiteral("[*]")),
                      mainWindow().isWindowModified() ? QStringLiteral("*") : QString());
    lines << mainWindow().timelineLengthLabel()->text();
    QStringList tiles;
    MediaResourceViewDateSource* media = mainWindowController().library().mediaResourceDataSource();
    if (media->mediaResourceView()->isVisible()) {
        for (const auto& tile : media->browserView()->items())
            tiles << tile->name();
    }
    lines << QStringLiteral("tiles: ") + tiles.join(QStringLiteral(", "));
    const TimelineView* tracks = mainWindowController().timelineViewController()->timelineView();
    for (const TrackView* row : tracks->arrTrackViews()) {
        if (row->isHidden())
            continue;
        QList<const ClipView*> boxes;
        for (const ClipView* box : tracks->arrClipViews())
            if (box->parentWidget() == row && box->isVisible())
                boxes << box;
        std::sort(boxes.begin(), boxes.end(), [](const ClipView* a, const ClipView* b) { return a->x() < b->x(); });
        QStringList drawn;
        for (const ClipView* box : boxes)
            drawn << QStringLiteral("%1 %2+%3")
                         .arg(QLatin1String(kClipKinds[toStored(box->clipType())]))
                         .arg(box->x())
                         .arg(box->width());
        lines << QStringLiteral("%1: %2").arg(QLatin1String(kTrackKinds[toStored(row->trackType())]),
                                              drawn.join(QStringLiteral(", ")));
    }
    return lines;
}

// When the test runs for scripts/screenshots.sh (SCREENSHOT_DIR set), the screen as it is now
// goes to SCREENSHOT_DIR/NAME.png.
void photographWhenAsked(const QString& name)
{
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QTest::qWait(500);
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (QGuiApplication::primaryScreen()->grabWindow(0).save(file))
        std::printf("%s\n", qPrintable(file));
}

// The windows on screen, by class and title (what keeps the main window from taking commands).
std::string shownWindows()
{
    QStringList shown;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            shown << QStringLiteral("%1 \"%2\"")
                         .arg(QLatin1String(window->metaObject()->className()), window->windowTitle());
    return shown.join(QStringLiteral(", ")).toStdString();
}

// The main window becomes the active window, and stays it (a sheet that closed may take the
// activation with it a moment later; a tool window that closed may leave no window active
// while the application still names the main window).
void activateMainWindow()
{
    EXPECT_TRUE(testsupport::waitUntil([] {
        if (QApplication::activeWindow() != &mainWindow() || !mainWindow().windowHandle()->isActive())
            mainWindow().activateWindow();
        return QApplication::activeWindow() == &mainWindow() && QTest::qWaitForWindowActive(&mainWindow(), 100)
               && QApplication::activeWindow() == &mainWindow();
    })) << "active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
        << "; on screen: " << shownWindows();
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
        if (QString(top->text()).remove(QLatin1Char('&')) != title)
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        return top->menu();
    }
    ADD_FAILURE() << "no menu " << title.toStdString();
    return nullptr;
}

// The user chooses `menuAction`'s item of the menu titled `title`.
void chooseFromMenu(const QString& title, MenuAction menuAction)
{
    QMenu* menu = openMenu(title);
    ASSERT_NE(menu, nullptr);
    QAction* item = mainWindowController().mainMenu().action(menuAction);
    EXPECT_TRUE(testsupport::waitUntil([&] { return item->isEnabled(); })) << item->text().toStdString();
    clickItem(menu, item);
}

// The user chooses File ▸ `menuAction`'s item.
void chooseFromFileMenu(MenuAction menuAction)
{
    chooseFromMenu(QStringLiteral("File"), menuAction);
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

QFileDialog* waitForPanel()
{
    QFileDialog* panel = nullptr;
    EXPECT_TRUE(testsupport::waitUntil([&] { return (panel = shownPanel()) != nullptr; }))
        << "no file panel; on screen: " << shownWindows();
    return panel;
}

// In the open panel's list of the folder `folder`, the user clicks the first of `names` and
// Ctrl-clicks the others, then clicks the panel's Open button.
void chooseInPanel(QFileDialog* shown, const QString& folder, const QStringList& names)
{
    auto* panel = dynamic_cast<OpenPanel*>(shown);
    ASSERT_NE(panel, nullptr);
    typeIntoPanel(panel, folder);  // Return on a folder goes into it
    QAbstractItemView* list = nullptr;
    for (const char* name : {"listView", "treeView"})
        if (auto* view = panel->findChild<QAbstractItemView*>(QString::fromLatin1(name)); view && view->isVisible())
            list = view;
    ASSERT_NE(list, nullptr);
    const auto rowOf = [list](const QString& name) {
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex entry = model->index(row, 0, list->rootIndex());
            if (entry.data().toString() == name)
                return entry;
        }
        return QModelIndex();
    };
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return std::all_of(names.begin(), names.end(), [&](const QString& name) { return rowOf(name).isValid(); });
    }));
    for (int index = 0; index < names.size(); ++index) {
        const QModelIndex entry = rowOf(names[index]);
        list->scrollTo(entry);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, index == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          list->visualRect(entry).center());
    }
    EXPECT_EQ(panel->selectedFiles().size(), names.size()) << "every file chosen at once";
    QPushButton* open = panel->openButton();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
}

// The text of the message box on screen, or an empty text.
QString shownMessage()
{
    QList<QMessageBox*> boxes = mainWindow().findChildren<QMessageBox*>();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window))
            boxes << box;
    for (const QMessageBox* box : boxes)
        if (box->isVisible())
            return box->text();
    return {};
}

// The files of the document `path` with their bytes: the document itself (named "") when it
// is one file, else every file of the document folder.
QMap<QString, QByteArray> documentFiles(const QString& path)
{
    QMap<QString, QByteArray> files;
    if (QFileInfo(path).isFile())
        files.insert(QString(), testsupport::readFile(path));
    QDirIterator entries(path, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString file = entries.next();
        files.insert(QDir(path).relativeFilePath(file), testsupport::readFile(file));
    }
    return files;
}

// The share of the picture's pixels that are not black.
double litShare(const QImage& picture)
{
    int lit = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            lit += qGray(picture.pixel(x, y)) > 40 ? 1 : 0;
    const int samples = (picture.height() / 4 + 1) * (picture.width() / 4 + 1);
    return double(lit) / samples;
}

// The user presses Ctrl+Q in the main window: the program ends without a question.
void quitWithKey(RunningEditor& editor)
{
    activateMainWindow();
    QTest::keyClick(&mainWindow(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(shownMessage().toStdString(), "");
    EXPECT_TRUE(testsupport::waitUntil([&] { return editor.delegate().hasTerminated(); }));
}

// The user clicks the start-up window's new 16:9 project, and the resource library is up.
void chooseNewWidescreenProject(RunningEditor& editor)
{
    StartupWndController* startup = editor.delegate().startupWndController();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(startup->window()));
    QTest::mouseClick(startup->btnCreate169Project(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([] { return mainWindow().isVisible(); }));
    EXPECT_FALSE(startup->window()->isVisible());
    EXPECT_EQ(g_projectType, 0);
    activateMainWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return editor.libraryStarted(); }, kLongWaitMs));
}

bool importEnded()
{
    return !mainWindowController().timelineViewController()->importer().isImporting();
}

// A 3 s movie with sound, a picture and a 4 s song in a folder of their own.
QString makeMedia()
{
    QString media = testsupport::makeScratchFolder(QStringLiteral("end-to-end media"));
    const QString clip = rendertest::ffmpegFile(QStringLiteral("Harbour.mp4"),
                                                {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=3", "-f",
                                                 "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=3",
                                                 "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
    const QString picture = rendertest::ffmpegFile(QStringLiteral("Sunset.png"),
                                                   {"-f", "lavfi", "-i", "testsrc2=size=1280x720", "-frames:v", "1"});
    const QString song =
        rendertest::ffmpegFile(QStringLiteral("Waves.m4a"),
                               {"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=48000:duration=4", "-c:a", "aac"});
    for (const QString& file : {clip, picture, song}) {
        const QString copy = media + QLatin1Char('/') + QFileInfo(file).fileName();
        if (!QFileInfo::exists(copy)) {
            EXPECT_TRUE(QFile::copy(file, copy)) << copy.toStdString();
        }
    }
    return media;
}

// Through File ▸ Add Video Files… the clip and the picture (both chosen at once), through
// File ▸ Add Audio Files… the song.
void addTheMedia(const QString& media)
{
    chooseFromFileMenu(MenuAction::AddVideoFiles);
    chooseInPanel(waitForPanel(), media, {QStringLiteral("Harbour.mp4"), QStringLiteral("Sunset.png")});
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return CommonTimeline::defaultCommonTimeline().timelineLength() > 3000 && importEnded(); }, kLongWaitMs));
    chooseFromFileMenu(MenuAction::AddAudioFiles);
    chooseInPanel(waitForPanel(), media, {QStringLiteral("Waves.m4a")});
    // The import starts once the panel has gone; the media page lists the song once it ended.
    ASSERT_TRUE(testsupport::waitUntil(
        [] {
            return CommonTimeline::defaultCommonTimeline()
                           .CommonTrackByType({TrackType::Music, 0})
                           ->getAllClips()
                           .size()
                       == 1
                   && importEnded() && mainWindowController().library().mediaResourceDataSource()->items().size() == 3;
        },
        kLongWaitMs));
    EXPECT_TRUE(mainWindow().isWindowModified());
}

// Save As into `folder` under `name` (Shift+Ctrl+S); the document's path once it is saved.
QString saveAs(const QString& folder, const QString& name)
{
    activateMainWindow();
    EXPECT_TRUE(testsupport::waitUntil([] { return mainWindowController().canOperationTimeline(); }))
        << "the main window takes commands; on screen: " << shownWindows();
    QTest::keyClick(&mainWindow(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QFileDialog* panel = waitForPanel();
    if (!panel)
        return {};
    typeIntoPanel(panel, folder + QLatin1Char('/') + name);
    EXPECT_TRUE(testsupport::waitUntil([] { return !mainWindow().isWindowModified(); }, kLongWaitMs));
    QString saved = folder + QLatin1Char('/') + name + QStringLiteral(".dvproj");
    EXPECT_EQ(documents().document().projectPath(), saved);
    return saved;
}

// The user plays the project with the preview's play button from where the playhead is: the
// playhead moves on by a second and the preview is not black; then pauses it. The playhead is
// not always at the start: the seek that ends an import goes to the start of a clip it laid,
// often the picture's at 3 s. Play is pressed once the preview shows its picture there: until
// its first picture comes the preview is black, having nothing to show yet.
void playAndPause()
{
    PlayerViewController* preview = mainWindowController().playerViewController();
    ImageButton* play = nullptr;
    for (auto* button : preview->findChildren<ImageButton*>())
        if (button->toolTip() == platform::LocalizedString(QStringLiteral("PlayTip")))
            play = button;
    ASSERT_NE(play, nullptr);
    // A click while the preview still loads the timeline would be lost.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            return play->isEnabled() && preview->currentPlayResourceType() == StreamKind::Timeline
                   && !preview->hasPendingResource();
        },
        kLongWaitMs));
    const playback::PlayerSurface* surface = preview->player()->nativeView();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !surface->picture().isNull(); }, kLongWaitMs))
        << "the preview shows the picture at the playhead";
    const TimelinePlayerSync& sync = mainWindowController().timelineViewController()->playerSync();
    const qint64 from = sync.currentVernierTime();
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return sync.currentVernierTime() >= from + 1000; }, kLongWaitMs))
        << "the playhead moves on from " << from << " ms";
    EXPECT_GT(litShare(preview->playerView()->grab().toImage()), 0.2) << "the preview shows the clip";
    // On a slow machine playback may have reached the end and stopped by itself, and a click
    // would start it again (it then stops at the end within the long wait).
    if (preview->player()->isPlay())
        QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !preview->player()->isPlay(); }, kLongWaitMs));
}

// `clips` clips, the movie and the picture by turns: both are added once through
// File ▸ Add Video Files…, the others from the media page's tiles.
void addClips(const QString& media, int clips)
{
    chooseFromFileMenu(MenuAction::AddVideoFiles);
    chooseInPanel(waitForPanel(), media, {QStringLiteral("Harbour.mp4"), QStringLiteral("Sunset.png")});
    MediaResourceViewDateSource& page = *mainWindowController().library().mediaResourceDataSource();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page.items().size() == 2 && importEnded(); }, kLongWaitMs));
    CommonResourceList more;
    for (int clip = 2; clip < clips; ++clip)
        more << page.items().value(clip % 2);
    mainWindowController().addResourcesToTimeLine(more, TrackType::Video);
    EXPECT_EQ(CommonTimeline::defaultCommonTimeline().CommonTrackByType({TrackType::Video, 0})->getAllClips().size(),
              clips);
}

// --- A project on every kind of track ---------------------------------------------------------

TimelineView& trackArea()
{
    return *mainWindowController().timelineViewController()->timelineView();
}

PlayerViewController& preview()
{
    return *mainWindowController().playerViewController();
}

// The first shown clip box of `clipType`, or null.
ClipView* clipBox(ClipType clipType)
{
    for (ClipView* box : trackArea().arrClipViews())
        if (box->clipType() == clipType && box->isVisible())
            return box;
    return nullptr;
}

QPoint centreOf(ClipView* box)
{
    return box->mapTo(&trackArea(), box->rect().center());
}

// The user clicks the box of the first clip of `clipType`: it alone is selected.
void selectClip(ClipType clipType)
{
    ClipView* box = clipBox(clipType);
    ASSERT_NE(box, nullptr) << "a clip of kind " << kClipKinds[toStored(clipType)];
    QTest::mouseClick(&trackArea(), Qt::LeftButton, {}, centreOf(box));
}

// The user double-clicks the box of the first clip of `clipType`, which opens its editor.
void doubleClickClip(ClipType clipType)
{
    ClipView* box = clipBox(clipType);
    ASSERT_NE(box, nullptr) << "a clip of kind " << kClipKinds[toStored(clipType)];
    QTest::mouseDClick(&trackArea(), Qt::LeftButton, {}, centreOf(box));
}

// The preview holds the timeline again and shows its picture there.
void waitForTheTimelineInThePreview()
{
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return preview().currentPlayResourceType() == StreamKind::Timeline && !preview().hasPendingResource(); },
        kLongWaitMs));
}

// The playhead goes to `milliseconds`, as a click on the ruler puts it.
void putPlayheadAt(qint64 milliseconds)
{
    activateMainWindow();
    mainWindowController().timelineViewController()->playerSync().seekPlayerToPosition(milliseconds, false);
    waitForTheTimelineInThePreview();
}

// In the library pane's `category`, the user clicks the tile named `name` and then its add
// button: the item goes onto the timeline at the playhead.
void addFromLibrary(MainWindow::Category category, const QString& name)
{
    QTest::mouseClick(mainWindow().resourceButton(category), Qt::LeftButton);
    VEResourceBrowserView& grid = *mainWindowController().library().categoryDataSource(category)->browserView();
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid.isVisible() && !grid.items().empty(); }));
    const auto tile =
        std::find_if(grid.items().begin(), grid.items().end(), [&](const auto& item) { return item->name() == name; });
    ASSERT_NE(tile, grid.items().end()) << "no tile " << name.toStdString();
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.widgetRect((*tile)->resourceItemFrame()).center().toPoint());
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid.addButton()->isVisible(); }));
    QTest::mouseClick(grid.addButton(), Qt::LeftButton);
    waitForTheTimelineInThePreview();
}

// The picture the paused preview shows at `milliseconds` once it has settled.
QImage previewPictureAt(qint64 milliseconds)
{
    const playback::PlayerSurface* surface = preview().player()->nativeView();
    if (!surface) {
        ADD_FAILURE() << "the preview has no surface";
        return {};
    }
    // The position is the seek's at once; the picture of the seek comes after the ones shown
    // before it, however long it takes to make.
    const int shownBefore = surface->picturesShown();
    putPlayheadAt(milliseconds);
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            return std::abs(preview().position() * 1000 - double(milliseconds)) < 1
                   && surface->picturesShown() > shownBefore && !surface->picture().isNull();
        },
        kLongWaitMs))
        << "the preview at " << milliseconds << " ms, not " << preview().position() * 1000 << " ms";
    // Pictures of an earlier seek may still arrive: the picture is the one that stays.
    int shown = -1;
    testsupport::waitUntil([&] {
        const bool still = surface->picturesShown() == shown;
        shown = surface->picturesShown();
        QTest::qWait(300);
        return still;
    });
    return surface->picture().convertToFormat(QImage::Format_RGB32);
}

// The share of the pixels of two pictures of one size whose colours differ by more than a
// little (any channel by more than 24); 1 when the sizes differ.
double differingShare(const QImage& one, const QImage& other)
{
    if (one.size() != other.size() || one.isNull())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            differing +=
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))})
                        > 24
                    ? 1
                    : 0;
        }
    return double(differing) / (qint64(one.width()) * one.height());
}

// Runs `open`, which shows the modal picture-in-picture inspector and returns once it has
// closed; `use` acts in the inspector once it is up, then OK closes it.
void inPictureInPictureInspector(const std::function<void()>& open, const std::function<void(PIPWndController&)>& use)
{
    bool used = false;
    // Looked for now and then: the inspector runs its own event loop once it is up.
    QTimer lookout;
    QObject::connect(&lookout, &QTimer::timeout, [&] {
        auto* inspector = qobject_cast<PIPWndController*>(QApplication::activeModalWidget());
        if (!inspector || !inspector->isVisible())
            return;
        lookout.stop();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(inspector));
        use(*inspector);
        used = true;
        QTest::mouseClick(inspector->okButton(), Qt::LeftButton);
    });
    lookout.start(100);
    open();
    EXPECT_TRUE(used) << "the picture-in-picture inspector opened";
    EXPECT_TRUE(testsupport::waitUntil([] { return !QApplication::activeModalWidget(); }));
}

// The rectangle the picture-in-picture inspector draws round the picture.
QString shownPlacement(const PIPWndController& inspector)
{
    const QRectF box = inspector.editView()->dragRect();
    return QStringLiteral("%1,%2 %3x%4")
        .arg(box.x(), 0, 'f', 1)
        .arg(box.y(), 0, 'f', 1)
        .arg(box.width(), 0, 'f', 1)
        .arg(box.height(), 0, 'f', 1);
}

// The title inspector, opened by a double click on the title clip.
CaptionEditorWindowController* openTitleInspector()
{
    doubleClickClip(ClipType::Title);
    CaptionEditorWindowController* inspector = nullptr;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        inspector = qobject_cast<CaptionEditorWindowController*>(
            mainWindowController().editorWindows().window(EditorWindows::Caption));
        return inspector && inspector->isVisible();
    }));
    return inspector;
}

void closeTitleInspector(CaptionEditorWindowController* inspector)
{
    QTest::mouseClick(inspector->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(
        testsupport::waitUntil([] { return !mainWindowController().editorWindows().window(EditorWindows::Caption); }));
}

// The sound clip's inspector, opened by Tool ▸ Adjust Volume… on the selected clip.
MedieEditWndCtrl* openSoundInspector()
{
    selectClip(ClipType::Audio);
    chooseFromMenu(QStringLiteral("Tool"), MenuAction::AdjustVolume);
    MedieEditWndCtrl* inspector = nullptr;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        inspector =
            qobject_cast<MedieEditWndCtrl*>(mainWindowController().editorWindows().window(EditorWindows::MediaEdit));
        return inspector && inspector->isVisible();
    }));
    return inspector;
}

void closeSoundInspector(MedieEditWndCtrl* inspector)
{
    inspector->close();
    EXPECT_TRUE(testsupport::waitUntil(
        [] { return !mainWindowController().editorWindows().window(EditorWindows::MediaEdit); }));
}

const QString kTitleText = QStringLiteral("Harbour at dusk");

// The times at which the preview's pictures are kept: the movie under its effect, the title
// and the picture in picture; the transition; the picture after it.
const qint64 kPictureTimes[] = {1200, 2240, 4520};

// What the inspectors show, a line each: the title's text, the picture-in-picture placement,
// the sound clip's volume and fade-in. Each is opened and closed again as a user looks.
QStringList shownInInspectors()
{
    QStringList shown;
    activateMainWindow();
    if (CaptionEditorWindowController* title = openTitleInspector()) {
        shown << QStringLiteral("title text: ") + title->controls().text->toPlainText();
        closeTitleInspector(title);
    }
    activateMainWindow();
    selectClip(ClipType::PIPImage);
    inPictureInPictureInspector([] { doubleClickClip(ClipType::PIPImage); },
                                [&](PIPWndController& pip) { shown << QStringLiteral("pip: ") + shownPlacement(pip); });
    activateMainWindow();
    if (MedieEditWndCtrl* sound = openSoundInspector()) {
        shown << QStringLiteral("volume: ") + sound->volumeRow()->readOut()->text()
              << QStringLiteral("fade in: ") + sound->fadeInRow()->readOut()->text();
        closeSoundInspector(sound);
    }
    return shown;
}

// The project of the every-track journey, made on the media of addTheMedia: the movie's sound
// detached onto the sound track, its volume and fade-in changed; a transition into the
// picture, an effect over the movie, a title with its text typed in, and a picture in picture
// moved and turned in its inspector, each from its library page. Adding the title and the
// picture in picture each change what the preview shows at the first picture time.
void addEveryKindOfTrack(const QString& media)
{
    addTheMedia(media);
    activateMainWindow();
    selectClip(ClipType::Video);
    chooseFromMenu(QStringLiteral("Tool"), MenuAction::DetachAudio);
    ASSERT_TRUE(testsupport::waitUntil([] { return clipBox(ClipType::Audio) != nullptr; }));
    if (MedieEditWndCtrl* sound = openSoundInspector()) {
        QTest::keyClick(sound->volumeRow()->slider(), Qt::Key_PageDown);
        QTest::keyClick(sound->fadeInRow()->slider(), Qt::Key_PageUp);
        closeSoundInspector(sound);
    }

    putPlayheadAt(1500);
    addFromLibrary(MainWindow::Transition, QStringLiteral("Dissolve"));
    putPlayheadAt(500);
    addFromLibrary(MainWindow::Effect, QStringLiteral("Sepia"));
    const QImage plain = previewPictureAt(kPictureTimes[0]);

    putPlayheadAt(1000);
    addFromLibrary(MainWindow::Title, QStringLiteral("Simple"));
    if (CaptionEditorWindowController* title = openTitleInspector()) {
        CustomTextView* text = title->controls().text;
        QTest::mouseClick(text->viewport(), Qt::LeftButton);
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(text, kTitleText);
        EXPECT_EQ(text->toPlainText().toStdString(), kTitleText.toStdString());
        closeTitleInspector(title);
    }
    const QImage titled = previewPictureAt(kPictureTimes[0]);
    EXPECT_GT(differingShare(plain, titled), 0.01) << "the title shows";

    putPlayheadAt(1000);
    addFromLibrary(MainWindow::PIP, QStringLiteral("Classic"));
    activateMainWindow();
    selectClip(ClipType::PIPImage);
    inPictureInPictureInspector([] { doubleClickClip(ClipType::PIPImage); },
                                [](PIPWndController& pip) {
                                    QTest::mouseClick(pip.clockwiseButton(), Qt::LeftButton);
                                    // Through the inspector's window, as the window system delivers a drag.
                                    QWindow* shown = pip.windowHandle();
                                    const QPoint from = pip.editView()->mapTo(&pip, pip.editView()->rect().center());
                                    QTest::mouseMove(shown, from);
                                    QTest::mousePress(shown, Qt::LeftButton, {}, from);
                                    for (int step = 1; step <= 4; ++step)
                                        QTest::mouseMove(shown, from + QPoint(-10 * step, -6 * step));
                                    QTest::mouseRelease(shown, Qt::LeftButton, {}, from + QPoint(-40, -24));
                                });
    EXPECT_GT(differingShare(titled, previewPictureAt(kPictureTimes[0])), 0.01) << "the picture in picture shows";
    QTest::mouseClick(mainWindow().resourceButton(MainWindow::Media), Qt::LeftButton);
}

// A journey: how the first start makes its project and by which route the second start opens
// it. `clips` 0 is the clip, the picture and the song through the File menu.
struct Journey {
    const char* name;
    Route route;
    int clips;
    // The first start plays the project before it saves it; the second start saves it over
    // itself, and the files must be those of the first save.
    bool playAndSaveAgain;
    // The project is the media with a clip on every kind of track (addEveryKindOfTrack); both
    // starts also keep what the inspectors show and the preview's pictures at kPictureTimes.
    bool everyKindOfTrack;
    friend void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.name; }
};

const Journey kJourneys[] = {
    {"OpenRecentPlayedAndSavedAgainUnchanged", Route::OpenRecent, 0, true, false},
    {"StartUpWindowsOpenProject", Route::OpenProject, 0, false, false},
    {"CommandLine", Route::CommandLine, 0, false, false},
    {"HandedToTheRunningProgram", Route::HandedOver, 0, false, false},
    {"TwoHundredClipsFromOpenRecent", Route::OpenRecent, 200, false, false},
    {"AThousandClipsOnTheCommandLine", Route::CommandLine, 1000, false, false},
    {"EveryKindOfTrackFromOpenRecent", Route::OpenRecent, 0, true, true},
};

// What the two starts share (the environment of both): the journey, and the file in which the
// first start leaves the saved project's path and what its window drew.
const char* const kJourneyVariable = "EDITOR_END_TO_END_JOURNEY";
const char* const kStepVariable = "EDITOR_END_TO_END_STEP";
const char* const kRecordVariable = "EDITOR_END_TO_END_RECORD";

const Journey& journeyNamed(const QString& name)
{
    for (const Journey& journey : kJourneys)
        if (name == QLatin1String(journey.name))
            return journey;
    ADD_FAILURE() << "no journey " << name.toStdString();
    return kJourneys[0];
}

// The record: the project's path on the first line, what was drawn on the others.
QStringList readRecord()
{
    return QString::fromUtf8(testsupport::readFile(qEnvironmentVariable(kRecordVariable))).split(kLineBreak);
}

// Beside the record: what the inspectors showed, and the preview's picture at `milliseconds`.
QString shownRecord()
{
    return qEnvironmentVariable(kRecordVariable) + QStringLiteral(".shown");
}

QString pictureRecord(qint64 milliseconds)
{
    return qEnvironmentVariable(kRecordVariable) + QStringLiteral(".at-%1.png").arg(milliseconds);
}

// The first start: a new 16:9 project, made as the journey says, saved and quit.
void firstStart(const Journey& journey)
{
    const QString media = makeMedia();
    const QString projects = testsupport::makeScratchFolder(QStringLiteral("end-to-end projects"));
    RunningEditor editor;
    chooseNewWidescreenProject(editor);
    if (journey.everyKindOfTrack)
        addEveryKindOfTrack(media);
    else if (journey.clips == 0)
        addTheMedia(media);
    else
        addClips(media, journey.clips);
    if (journey.playAndSaveAgain)
        playAndPause();
    const QString saved = saveAs(projects, QString::fromLatin1(journey.name));
    const QStringList drawn = drawnWindow();
    photographWhenAsked(QStringLiteral("%1 saved").arg(QLatin1String(journey.name)));
    EXPECT_TRUE(testsupport::writeFile(qEnvironmentVariable(kRecordVariable),
                                       (QStringList{saved} + drawn).join(kLineBreak).toUtf8()));
    if (journey.everyKindOfTrack) {
        EXPECT_TRUE(testsupport::writeFile(shownRecord(), shownInInspectors().join(kLineBreak).toUtf8()));
        for (const qint64 time : kPictureTimes)
            EXPECT_TRUE(previewPictureAt(time).save(pictureRecord(time)));
    }
    quitWithKey(editor);
}

// A later start of the program hands `project` to this running copy, which answers it while
// its event loop runs.
void handOverFromAnotherStart(const QString& project)
{
    testsupport::RunningProgram later(QStringLiteral(EDITOR_PROGRAM), {project});
    EXPECT_TRUE(testsupport::waitUntil([&] { return !later.isRunning(); }, kLongWaitMs));
    EXPECT_TRUE(later.endedWell()) << later.output();
}

// The user opens `project` by `route`. The editor is started here as the route needs it: with
// the project on the command line, or as the copy that later starts hand their paths to.
std::unique_ptr<RunningEditor> openByRoute(Route route, const QString& project)
{
    if (route == Route::CommandLine)
        return std::make_unique<RunningEditor>(QStringList{project});
    auto editor = std::make_unique<RunningEditor>(QStringList{}, route == Route::HandedOver);
    StartupWndController* startup = editor->delegate().startupWndController();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(startup->window()));
    switch (route) {
    case Route::HandedOver: handOverFromAnotherStart(project); break;
    case Route::OpenProject:
        QTest::mouseClick(startup->btnOpenProject(), Qt::LeftButton);
        if (QFileDialog* panel = waitForPanel())
            typeIntoPanel(panel, project);
        break;
    case Route::OpenRecent: {
        chooseNewWidescreenProject(*editor);
        QMenu* file = openMenu(QStringLiteral("File"));
        QMenu* recent = mainWindowController().mainMenu().openRecentMenu();
        clickItem(file, recent->menuAction());
        EXPECT_TRUE(testsupport::waitUntil([recent] { return recent->isVisible(); }));
        if (QAction* entry = recent->actions().value(0)) {
            EXPECT_EQ(entry->text().toStdString(), "&1 " + QFileInfo(project).fileName().toStdString());
            clickItem(recent, entry);
        }
        break;
    }
    case Route::CommandLine: break;
    }
    return editor;
}

// Save As over the opened document itself, confirmed in the panel's question.
void saveOverItself(const QString& project)
{
    activateMainWindow();
    QTest::keyClick(&mainWindow(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QFileDialog* panel = waitForPanel();
    ASSERT_NE(panel, nullptr);
    typeIntoPanel(panel, project);
    auto* savePanel = dynamic_cast<DocumentPanel*>(panel);
    ASSERT_NE(savePanel, nullptr);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return savePanel->replacePrompt() && savePanel->replacePrompt()->isVisible(); }));
    QAbstractButton* replace = nullptr;
    for (QAbstractButton* button : savePanel->replacePrompt()->buttons())
        if (button->text() == platform::LocalizedString(QStringLiteral("Replace")))
            replace = button;
    ASSERT_NE(replace, nullptr);
    QTest::mouseClick(replace, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([] { return !shownPanel(); }, kLongWaitMs));
}

// The second start: opens the project by the journey's route; the window draws what the first
// start's window drew once it had saved.
void secondStart(const Journey& journey)
{
    const QStringList record = readRecord();
    const QString project = record.value(0);
    ASSERT_FALSE(project.isEmpty());
    const QStringList drawn = record.mid(1);
    const std::unique_ptr<RunningEditor> editor = openByRoute(journey.route, project);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return documents().document().projectPath() == project && !documents().isOpening(); }, 4 * kLongWaitMs));
    testsupport::waitUntil([&] { return drawnWindow() == drawn; }, kLongWaitMs);
    EXPECT_EQ(drawnWindow().join(kLineBreak).toStdString(), drawn.join(kLineBreak).toStdString());
    photographWhenAsked(QStringLiteral("%1 opened again").arg(QLatin1String(journey.name)));
    if (journey.everyKindOfTrack) {
        EXPECT_EQ(shownInInspectors().join(kLineBreak).toStdString(),
                  QString::fromUtf8(testsupport::readFile(shownRecord())).toStdString());
        for (const qint64 time : kPictureTimes) {
            const QImage saved(pictureRecord(time));
            const QImage shown = previewPictureAt(time);
            EXPECT_LT(differingShare(saved, shown), 0.002)
                << "the preview at " << time << " ms as before saving; saved " << saved.width() << "x" << saved.height()
                << ", shown " << shown.width() << "x" << shown.height();
        }
    }
    if (journey.playAndSaveAgain)
        saveOverItself(project);
    quitWithKey(*editor);
}

// One start of a journey, run in a process of its own: registered only there, where the
// journey and the step are in the environment.
class JourneyStart : public ::testing::Test {
protected:
    void TestBody() override
    {
        const Journey& journey = journeyNamed(qEnvironmentVariable(kJourneyVariable));
        if (qEnvironmentVariable(kStepVariable) == QLatin1String("first"))
            firstStart(journey);
        else
            secondStart(journey);
    }
};

[[maybe_unused]] const bool kJourneyStartRegistered = [] {
    if (!qEnvironmentVariableIsSet(kJourneyVariable))
        return false;
    ::testing::RegisterTest("EndToEndStart", "Journey", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new JourneyStart; });
    return true;
}();

// The journey's home: a folder of this test's home, so that journeys run in one process meet
// nothing of each other. Its name is short: the program's socket lies below it, and a socket's
// path has room for 107 bytes only.
QString journeyHome(const Journey& journey)
{
    const auto index = std::find_if(std::begin(kJourneys), std::end(kJourneys),
                                    [&](const Journey& known) { return qstrcmp(known.name, journey.name) == 0; })
                       - std::begin(kJourneys);
    return testsupport::homeFolder() + QStringLiteral("/journey-%1").arg(index);
}

// Runs this program as the journey's start `step` on the journey's home.
void runStart(const Journey& journey, const char* step, const QString& record)
{
    const testsupport::ProcessResult start = testsupport::runProcess(
        QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EndToEndStart.Journey")},
        {QStringLiteral("EDITOR_TEST_HOME=") + journeyHome(journey),
         QString::fromLatin1(kJourneyVariable) + QLatin1Char('=') + QLatin1String(journey.name),
         QString::fromLatin1(kStepVariable) + QLatin1Char('=') + QLatin1String(step),
         QString::fromLatin1(kRecordVariable) + QLatin1Char('=') + record},
        4 * kLongWaitMs);
    EXPECT_TRUE(start.succeeded()) << step << " start:\n" << start.output.toStdString() << start.errors.toStdString();
    EXPECT_TRUE(start.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << start.output.toStdString();
}

class EndToEnd : public ::testing::TestWithParam<Journey> {};

// The program started twice on one home: the first start makes a project, saves it and quits;
// the second opens it by the journey's route and shows what the first showed once it had saved.
TEST_P(EndToEnd, TheSecondStartShowsTheProjectAsTheFirstSavedIt)
{
    const Journey& journey = GetParam();
    const QString record = testsupport::makeScratchFolder(QStringLiteral("end-to-end records")) + QLatin1Char('/')
                           + QLatin1String(journey.name);
    QFile::remove(record);
    runStart(journey, "first", record);
    const QString project = QString::fromUtf8(testsupport::readFile(record)).section(kLineBreak, 0, 0);
    ASSERT_FALSE(project.isEmpty()) << "the first start saved nothing";
    const QMap<QString, QByteArray> firstSave = documentFiles(project);
    EXPECT_FALSE(firstSave.isEmpty());
    // A save of the project killed in the middle left its saving folder beside it: the second
    // start, where the project is a recent one, removes it.
    const QString leftover =
        QFileInfo(project).absolutePath()
        + QStringLiteral("/.%1-saving-%2-K1lled").arg(QFileInfo(project).fileName()).arg(testsupport::endedProcessId());
    EXPECT_TRUE(testsupport::writeFile(leftover + QLatin1Char('/') + QFileInfo(project).fileName(), firstSave.first()));
    EXPECT_EQ(::chmod(QFile::encodeName(leftover).constData(), 0700), 0);
    runStart(journey, "second", record);
    EXPECT_FALSE(QFileInfo::exists(leftover)) << "the saving folder a killed save left is gone";
    if (journey.playAndSaveAgain) {
        EXPECT_EQ(documentFiles(project), firstSave)
            << "saving the opened project again writes what the first save wrote";
    }
}

INSTANTIATE_TEST_SUITE_P(Journeys, EndToEnd, ::testing::ValuesIn(kJourneys),
                         [](const ::testing::TestParamInfo<Journey>& info) { return std::string(info.param.name); });

}  // namespace
