// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the editor as a user works in it, for a person to look at (not a test): the
// program started as main() starts it, a new 16:9 project from the start-up window, a movie
// and a picture imported (the picture as a picture-in-picture clip), the playhead at 2 s, and
//   - the picture-in-picture inspector opened one after the other by the Edit button, twice by
//     a double click on its clip, by the Edit button at 2.5 s and after playing, each at once
//     and a second later (walk-pip-<way>-now.png, -later.png), and the main window after OK
//     (-after-ok.png); its preview has been seen black now and then on the second opening;
//     last, opened by the Edit button at once after Pause, its picture flipped and OK pressed
//     (walk-pip-at-once-after-pause-*.png; the preview's, the time display's and the
//     playhead's times at the pause and after OK are printed);
//   - the movie and the picture also dropped on the media page, a tile of each library
//     category clicked, the library at once, a second later and after the pointer left
//     (walk-tile-<category>-now.png, -later.png, -left.png);
//   - the pointer resting on the "Simple" title tile until its preview plays, then leaving it
//     (walk-hover-simple-playing.png, -left.png, -left-later.png).
//
//   walk_look [FOLDER]    (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: SCREENSHOT_DELAY=240 scripts/screenshots.sh FOLDER walk_look

#include "RenderFixtures.h"

#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTimelineDelegate.h"
#include "pip_title/PIPWndController.h"
#include "platform/NotificationCenter.h"
#include "platform/DialogService.h"
#include "platform_widgets/WidgetDialogService.h"
#include "shell/MainWindow.h"
#include "shell/MainWndController.h"
#include "shell/StartupWndController.h"
#include "shell/Video_EditorAppDelegate.h"
#include "support/LookCamera.h"
#include "support/FileDrop.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "toolkit/ImageButton.h"
#include "toolkit/TQTimeView.h"
#include "shell/StartupButton.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "player/ResourceListPreviewPlayerViewController.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

testsupport::LookCamera g_camera;

class ImportEnd : public CommonTimelineDelegate {
public:
    void timelineAddingFilesComplete() override { done = true; }
    bool done = false;
};

MainWndController& controller()
{
    return MainWndController::shareMainWndController();
}

MainWindow* window()
{
    return controller().window();
}

bool import(const QString& file, TrackType trackType)
{
    ImportEnd importEnd;
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    timeline.setDelegate(&importEnd);
    timeline.addFilesToTrack({file}, {trackType, 0}, 0);
    const bool done = testsupport::waitUntil([&] { return importEnd.done; }, 60000);
    timeline.setDelegate(nullptr);
    return done;
}

ClipView* pictureInPictureView()
{
    for (ClipView* view : controller().timelineViewController()->allClipViews().value_or(QList<ClipView*>())) {
        if (view->clipType() == ClipType::PIPVideo || view->clipType() == ClipType::PIPImage)
            return view;
    }
    return nullptr;
}

QPoint centreInTimeline(ClipView* view)
{
    TimelineView* timeline = controller().timelineViewController()->timelineView();
    return view->mapTo(timeline, view->rect().center());
}

// Opens the inspector with `open` (which returns when it has closed), photographs it as soon
// as it shows and a second later, makes the `change` given, then presses OK.
void photographInspector(const QString& way, const std::function<void()>& open,
                         const std::function<void(PIPWndController&)>& change = {})
{
    QTimer::singleShot(0, [way, change] {
        testsupport::waitUntil([] { return qobject_cast<PIPWndController*>(QApplication::activeModalWidget()); },
                               10000);
        auto* inspector = qobject_cast<PIPWndController*>(QApplication::activeModalWidget());
        if (!inspector || !QTest::qWaitForWindowExposed(inspector))
            return;
        g_camera.photograph(QStringLiteral("walk-pip-") + way + QStringLiteral("-now"), 0, inspector->frameGeometry());
        g_camera.photograph(QStringLiteral("walk-pip-") + way + QStringLiteral("-later"), 1000,
                            inspector->frameGeometry());
        if (change)
            change(*inspector);
        QTest::mouseClick(inspector->okButton(), Qt::LeftButton);
    });
    open();
    g_camera.photograph(QStringLiteral("walk-pip-") + way + QStringLiteral("-after-ok"), 1500,
                        window()->frameGeometry());
}

// Prints the preview's position, the time display's and the playhead's times (milliseconds).
void printPositions(const char* when)
{
    const PlayerViewController& preview = *controller().playerViewController();
    const TimelinePlayerSync& sync = controller().timelineViewController()->playerSync();
    std::printf("walk_look: %s the preview is at %lld ms, the time display at %lld, the playhead at %lld (line %lld)\n",
                when, static_cast<long long>(std::llround(preview.position() * 1000)),
                static_cast<long long>(window()->playerRevealTime()->time()),
                static_cast<long long>(sync.curVernierTime()), static_cast<long long>(sync.currentVernierTime()));
}

void seekTo(int milliseconds)
{
    controller().timelineViewController()->playerSync().seekPlayerToPosition(milliseconds, false);
    QTest::qWait(1500);
}

void walkThePictureInPictureInspector()
{
    TimelineView* timeline = controller().timelineViewController()->timelineView();
    seekTo(2000);
    g_camera.photograph(QStringLiteral("walk-pip-main-at-2s"), 300, window()->frameGeometry());
    QTest::mouseClick(timeline, Qt::LeftButton, {}, centreInTimeline(pictureInPictureView()));
    controller().updateButtonState();
    photographInspector(QStringLiteral("edit-first"),
                        [] { QTest::mouseClick(window()->editButton(), Qt::LeftButton); });
    for (const char* way : {"double-click", "double-click-again"}) {
        photographInspector(QLatin1String(way), [timeline] {
            QTest::mouseDClick(timeline, Qt::LeftButton, {}, centreInTimeline(pictureInPictureView()));
        });
    }
    seekTo(2500);
    QTest::mouseClick(timeline, Qt::LeftButton, {}, centreInTimeline(pictureInPictureView()));
    controller().updateButtonState();
    photographInspector(QStringLiteral("edit-button"),
                        [] { QTest::mouseClick(window()->editButton(), Qt::LeftButton); });

    // Played first: Play, a second, Pause, then the inspector.
    auto* play = window()->findChild<ImageButton*>(QStringLiteral("btnForPlay"));
    QTest::mouseClick(play, Qt::LeftButton);
    QTest::qWait(1000);
    QTest::mouseClick(play, Qt::LeftButton);
    QTest::qWait(500);
    QTest::mouseClick(timeline, Qt::LeftButton, {}, centreInTimeline(pictureInPictureView()));
    controller().updateButtonState();
    photographInspector(QStringLiteral("after-play"),
                        [] { QTest::mouseClick(window()->editButton(), Qt::LeftButton); });

    // Played from 1 s, paused and opened at once (no turn of the event loop in between), the
    // picture flipped, OK.
    seekTo(1000);
    QTest::mouseClick(timeline, Qt::LeftButton, {}, centreInTimeline(pictureInPictureView()));
    controller().updateButtonState();
    QTest::mouseClick(play, Qt::LeftButton);
    QTest::qWait(1000);
    QTest::mouseClick(play, Qt::LeftButton);
    printPositions("at the pause");
    photographInspector(
        QStringLiteral("at-once-after-pause"), [] { QTest::mouseClick(window()->editButton(), Qt::LeftButton); },
        [](PIPWndController& inspector) { QTest::mouseClick(inspector.horizontalButton(), Qt::LeftButton); });
    printPositions("after OK");
}

// The shown category's tiles.
VEResourceBrowserView* shownGrid()
{
    for (VEResourceBrowserView* grid : window()->findChildren<VEResourceBrowserView*>()) {
        if (grid->isVisible())
            return grid;
    }
    return nullptr;
}

// Drops `files` on the media page, as a user drags them from a file manager; true once imported.
bool dropOnTheMediaPage(const QStringList& files)
{
    QTest::mouseClick(window()->resourceButton(MainWindow::Media), Qt::LeftButton);
    QTest::qWait(500);
    VEResourceBrowserView* grid = shownGrid();
    if (!grid)
        return false;
    testsupport::dropFiles(grid, files);
    return testsupport::waitUntil([&] { return qsizetype(grid->items().size()) >= files.size(); }, 60000);
}

void walkTheTitleHover()
{
    // The tiles play previews only in the active window.
    window()->activateWindow();
    (void)QTest::qWaitForWindowActive(window());
    QTest::mouseClick(window()->resourceButton(MainWindow::Title), Qt::LeftButton);
    QTest::qWait(1000);
    VEResourceBrowserView* grid = shownGrid();
    if (!grid)
        return;
    for (const auto& item : grid->items()) {
        if (item->name() != QLatin1String("Simple"))
            continue;
        const QRect area(grid->mapToGlobal(QPoint()), grid->size());
        const QPoint onTile = grid->widgetRect(item->resourceItemFrame()).center().toPoint();
        QTest::mouseMove(grid, onTile);
        ResourceListPreviewPlayerViewController& preview = ResourceListPreviewPlayerViewController::controller();
        QWidget* shown = preview.view();
        const auto* surface = shown->findChild<playback::PlayerSurface*>();
        const int before = surface ? surface->picturesShown() : 0;
        g_camera.photograph(QStringLiteral("walk-hover-simple-playing"), 3000, area);
        std::printf("walk_look: the tile preview %s over the Simple tile (%d pictures)\n",
                    preview.superview() == grid && shown->isVisible() ? "plays" : "does not play",
                    surface ? surface->picturesShown() - before : 0);
        QTest::mouseMove(window(), QPoint(window()->width() - 20, window()->height() - 20));
        g_camera.photograph(QStringLiteral("walk-hover-simple-left"), 300, area);
        g_camera.photograph(QStringLiteral("walk-hover-simple-left-later"), 2000, area);
        return;
    }
}

void walkTheLibraryTiles()
{
    const std::pair<MainWindow::Category, const char*> categories[] = {
        {MainWindow::Media, "media"},   {MainWindow::Transition, "transition"},
        {MainWindow::Effect, "effect"}, {MainWindow::Title, "title"},
        {MainWindow::PIP, "pip"},       {MainWindow::Intro, "intro"}};
    for (const auto& [category, name] : categories) {
        QTest::mouseClick(window()->resourceButton(category), Qt::LeftButton);
        QTest::qWait(1000);
        VEResourceBrowserView* grid = shownGrid();
        if (!grid || grid->items().size() < 2)
            continue;
        const QRect area(grid->mapToGlobal(QPoint()), grid->size());
        const QString base = QStringLiteral("walk-tile-") + QLatin1String(name);
        const QPoint onTile = grid->widgetRect(grid->items()[1]->resourceItemFrame()).center().toPoint();
        QTest::mouseMove(grid, onTile);
        QTest::mouseClick(grid, Qt::LeftButton, {}, onTile);
        g_camera.photograph(base + QStringLiteral("-now"), 0, area);
        g_camera.photograph(base + QStringLiteral("-later"), 1000, area);
        QTest::mouseMove(window(), QPoint(window()->width() - 20, window()->height() - 20));
        g_camera.photograph(base + QStringLiteral("-left"), 2000, area);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::WidgetDialogService dialogs;
    platform::DialogService::install(&dialogs);
    const QString movie = rendertest::ffmpegFile(QStringLiteral("Harbour.mp4"),
                                                 {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=6", "-f",
                                                  "lavfi", "-i", "sine=frequency=330:duration=6", "-c:v", "libx264",
                                                  "-pix_fmt", "yuv420p", "-shortest"});
    const QString picture = rendertest::ffmpegFile(QStringLiteral("Badge.png"),
                                                   {"-f", "lavfi", "-i", "testsrc=size=400x400", "-frames:v", "1"});
    int status = 1;
    {
        Video_EditorAppDelegate delegate;
        bool libraryStarted = false;
        platform::NotificationCenter::defaultCenter().addObserver(
            NLEResourceLibInitFinishNotification, {}, [&](const platform::Notification&) { libraryStarted = true; },
            &app);
        delegate.launchWithDocuments({});
        testsupport::waitUntil([&] { return delegate.startupWndController()->window()->isVisible(); }, 10000);
        QTest::mouseClick(delegate.startupWndController()->btnCreate169Project(), Qt::LeftButton);
        testsupport::waitUntil([&] { return libraryStarted && window()->isVisible(); }, 60000);
        window()->move(0, 0);
        (void)QTest::qWaitForWindowExposed(window());
        if (import(movie, TrackType::Video) && import(picture, TrackType::PIP) && pictureInPictureView()) {
            g_camera.photograph(QStringLiteral("walk-imported"), 2000, window()->frameGeometry());
            walkThePictureInPictureInspector();
            if (dropOnTheMediaPage({movie, picture}))
                g_camera.photograph(QStringLiteral("walk-media-page"), 1000, window()->frameGeometry());
            walkTheLibraryTiles();
            walkTheTitleHover();
            status = g_camera.exitCode();
        }
        delegate.applicationWillTerminate();
    }
    CommonTimeline::defaultCommonTimeline().releaseObjects();
    platform::DialogService::install(nullptr);
    return status;
}
