// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the main window for a person to look at (not a test): a three-clip project made
// of generated media on the media page, with the preview on the timeline, and the same window
// blocked while another window works modally, and each of its menus open.
//
//   shell_look [FOLDER]    writes FOLDER/main-window.png, FOLDER/main-window-blocked.png,
//                          FOLDER/main-window-menu-<title>.png, FOLDER/main-window-media-browser.png
//                          (the media browser window opened by its button, over its owner) and
//                          FOLDER/main-window-sharing.png (the Share window opened from File ▸
//                          Export Video…)
//                          (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER shell_look

#include "MediaFixtures.h"
#include "RenderFixtures.h"

#include "engine/EngineFactories.h"
#include "library/MediaBrowserWndController.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTimelineDelegate.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "shell/ExportWndAdapter.h"
#include "shell/ExportWndSession.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "shell/MainWndController.h"
#include "shell/Video_EditorAppDelegate.h"
#include "LookProject.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/ImageButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

testsupport::LookCamera g_camera;

class ImportEnd : public CommonTimelineDelegate {
public:
    void timelineAddingFilesComplete() override { done = true; }
    bool done = false;
};

// The window, and `extra` beside it (an open menu, a window over it).
void save(QWidget* window, const QString& name, const QRect& extra = {})
{
    g_camera.photograph(name, 300, window->frameGeometry().united(extra));
}

QString copyOf(const QString& file, const QString& name)
{
    QString path = testsupport::makeScratchFolder(QStringLiteral("look")) + QLatin1Char('/') + name;
    QFile::copy(file, path);
    return path;
}

QStringList threeClips()
{
    const QString bars = rendertest::ffmpegFile(QStringLiteral("bars.mp4"),
                                                {"-f", "lavfi", "-i", "smptebars=size=640x360:rate=25:duration=3", "-f",
                                                 "lavfi", "-i", "sine=frequency=330:duration=3", "-c:v", "libx264",
                                                 "-pix_fmt", "yuv420p", "-shortest"});
    return {copyOf(enginetest::mediaFile(enginetest::Media::Movie), QStringLiteral("Harbour at dawn.mp4")),
            copyOf(enginetest::mediaFile(enginetest::Media::Picture), QStringLiteral("Title card.png")),
            copyOf(bars, QStringLiteral("Colour bars.mp4"))};
}

// Each menu of the bar opened as a user opens it, the window with the menu photographed.
void saveMenus(MainWindow* window)
{
    QMenuBar* bar = window->menuBar();
    for (QAction* top : bar->actions()) {
        bar->setActiveAction(top);
        QMenu* menu = top->menu();
        testsupport::waitUntil([menu] { return menu->isVisible(); });
        QString name = top->text().toLower().remove(QLatin1Char('&'));
        name.replace(QLatin1Char(' '), QLatin1Char('-'));
        save(window, QStringLiteral("main-window-menu-") + name, menu->geometry());
        menu->hide();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplicationLook::install();
    if (!startLookProject())
        return 1;
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();

    MainWndController& controller = MainWndController::shareMainWndController();
    Video_EditorAppDelegate delegate;
    delegate.initWindows();
    controller.showMainWndAfterStartWndClosed();
    MainWindow* window = controller.window();
    window->move(0, 0);
    (void)QTest::qWaitForWindowExposed(window);

    ImportEnd importEnd;
    timeline.setDelegate(&importEnd);
    timeline.addFilesToTrack(threeClips(), {TrackType::Video, 0}, 0);
    testsupport::waitUntil([&] { return importEnd.done; }, 60000);
    timeline.setDelegate(nullptr);
    controller.library().showMediaResource();
    QTest::qWait(4000);  // the preview loads the timeline and shows its picture
    save(window, "main-window");
    saveMenus(window);

    window->mediabrowserButton()->click();
    QWidget* browser = controller.mediaBrowserWindow();
    (void)QTest::qWaitForWindowExposed(browser);
    QTest::qWait(1500);  // its lists fill
    save(window, "main-window-media-browser", browser->frameGeometry());
    window->mediabrowserButton()->click();

    controller.setNeedUnablePlayer(true);
    controller.enableMainWindowAction(false);
    save(window, "main-window-blocked");
    controller.enableMainWindowAction(true);
    controller.setNeedUnablePlayer(false);

    delegate.setExportWindow(std::make_unique<ExportWndAdapter>());
    controller.mainMenu().action(MenuAction::ExportVideo)->trigger();
    QWidget* share = delegate.exportSession().exportWindow()->window();
    share->move(200, 120);
    save(window, "main-window-sharing", share->frameGeometry());
    delegate.exportSession().exportShowMainWnd();

    MainWndController::releaseShareMainWndController();
    timeline.releaseObjects();
    return g_camera.exitCode();
}
