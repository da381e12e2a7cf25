// Pictures of the title inspector beside a preview with its line overlays, for a person to look
// at (not a test): both pages, for a title of three lines and of one line, over the built-in
// library.
//
//   title_inspector_look [FOLDER]    writes FOLDER/title-inspector-*.png
//                                    (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER title_inspector_look

#include "CaptionFixtures.h"
#include "TitleClipFixture.h"

#include "engine/EngineFactories.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/resources/ResourceFolderCopy.h"
#include "model/skins/SlicesManager.h"
#include "pip_title/CaptionEditorWindowController.h"
#include "platform/Bundle.h"
#include "player/MyPlayer.h"
#include "player/PlayerSurface.h"
#include "support/LookCamera.h"

#include <QApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>

namespace {

QImage previewPicture()
{
    QImage picture(544, 306, QImage::Format_RGBA8888);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 306);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(0.6, QColor(150, 190, 220));
    sky.setColorAt(0.61, QColor(60, 120, 50));
    sky.setColorAt(1, QColor(30, 70, 30));
    painter.fillRect(picture.rect(), sky);
    return picture;
}

void photographBothPages(testsupport::LookCamera& camera, const std::shared_ptr<TitleClip>& clip, QWidget* surface,
                         const QString& lines)
{
    auto* window = CaptionEditorWindowController::create(clip, surface, nullptr);
    window->move(620, 40);
    window->show();
    camera.photograph(QStringLiteral("title-inspector-animation-") + lines);
    window->clickPresetStyleBrowserView();
    camera.photograph(QStringLiteral("title-inspector-preset-") + lines);
    window->close();
    delete window;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InitGlobalData();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    timeline.initService();
    CopyNLEPlatformResourceToResFolder();
    QFile::remove(ApplicationSupportFolder() + QStringLiteral("/AVFileResource.xml"));
    CommonTimeline::setResourceLibFactory(CreateNLEResourceLibInstance);
    timeline.initNLEResourceLib();
    g_CommonUndoManager = new TQCustomUndoManager;
    g_PreviewVideoWidth = 544;
    g_PreviewVideoHeight = 306;

    QWidget host;
    host.setWindowTitle(QStringLiteral("Preview"));
    host.resize(544, 306);
    host.move(40, 40);
    MyPlayer player;
    playback::PlayerSurface* surface = player.playerView(player.createOriginPlayer(QRect(0, 0, 544, 306), &host));
    surface->showPicture(previewPicture());
    host.show();
    testsupport::LookCamera camera;

    using enginetest::captionTitle;
    auto three = placeTitleClip(enginetest::makeCaption(
        engine::CAPTION_TITLE,
        {captionTitle(QStringLiteral("Summer Holiday"), 48, 50, 22), captionTitle(QStringLiteral("by the sea"), 28, 30, 55),
         captionTitle(QStringLiteral("2026"), 36, 75, 82)}).get());
    photographBothPages(camera, three, surface, QStringLiteral("three-lines"));

    auto one = placeTitleClip(
        enginetest::makeCaption(engine::CAPTION_TITLE, {captionTitle(QStringLiteral("The End"), 48, 50, 50)}).get(), 10000);
    photographBothPages(camera, one, surface, QStringLiteral("one-line"));

    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
    ReleaseGlobalData();
    return camera.exitCode();
}
