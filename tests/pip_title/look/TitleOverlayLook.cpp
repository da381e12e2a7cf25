// Pictures of a three-line title's overlays over a generated preview picture, for a person to
// look at (not a test): the first line selected, then the second, and with a style that
// forbids moving (no frames).
//
//   title_overlay_look [FOLDER]    writes FOLDER/title-overlays-*.png
//                                  (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER title_overlay_look

#include "CaptionFixtures.h"
#include "TitleClipFixture.h"

#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/skins/SlicesManager.h"
#include "pip_title/CaptionControls.h"
#include "pip_title/CaptionEditView.h"
#include "pip_title/CaptionTilteClip.h"
#include "platform/Bundle.h"
#include "player/MyPlayer.h"
#include "player/PlayerSurface.h"
#include "support/LookCamera.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace {

// A picture standing in for a paused preview: a sky-to-field gradient with a sun.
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
    painter.setBrush(QColor(250, 210, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(440, 70), 30, 30);
    return picture;
}

void save(testsupport::LookCamera& camera, QWidget* widget, const char* name)
{
    camera.photograph(QStringLiteral("title-overlays-") + QLatin1String(name), 300,
                      QRect(widget->mapToGlobal(QPoint()), widget->size()));
}

std::vector<std::unique_ptr<CaptionTilteClip>> lineEditors(const std::shared_ptr<TitleClip>& clip, QWidget* surface)
{
    std::vector<std::unique_ptr<CaptionTilteClip>> lines;
    for (int index = 0; index < clip->titleCount(); ++index)
        lines.push_back(std::make_unique<CaptionTilteClip>(clip, index, surface));
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InitGlobalData();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    CommonTimeline::defaultCommonTimeline().initService();
    g_CommonUndoManager = new TQCustomUndoManager;
    g_PreviewVideoWidth = 544;
    g_PreviewVideoHeight = 306;

    QWidget host;
    host.setWindowTitle(QStringLiteral("Preview"));
    host.resize(544, 306);
    host.move(40, 40);
    MyPlayer player;
    const uint32_t id = player.createOriginPlayer(QRect(0, 0, 544, 306), &host);
    playback::PlayerSurface* surface = player.playerView(id);
    surface->showPicture(previewPicture());
    host.show();
    testsupport::LookCamera camera;

    using enginetest::captionTitle;
    auto clip = placeTitleClip(enginetest::makeCaption(
        engine::CAPTION_TITLE,
        {captionTitle(QStringLiteral("Summer Holiday"), 48, 50, 22), captionTitle(QStringLiteral("by the sea"), 28, 30, 55),
         captionTitle(QStringLiteral("2026"), 36, 75, 82)}).get());
    auto lines = lineEditors(clip, surface);
    lines[0]->setSeleted(true);
    save(camera, &host, "first-selected");
    lines[0]->setSeleted(false);
    lines[1]->setSeleted(true);
    save(camera, &host, "second-selected");
    lines.clear();

    auto fixed = placeTitleClip(enginetest::makeCaption(
        engine::CAPTION_TITLE, {captionTitle(QStringLiteral("Fixed in place"), 40, 50, 50)}, QStringLiteral("Fixed"), false).get(),
        10000);
    lines = lineEditors(fixed, surface);
    lines[0]->setSeleted(true);
    save(camera, &host, "unmovable");
    lines.clear();
    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
    ReleaseGlobalData();
    return camera.exitCode();
}
