// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "TitleLookPreview.h"

#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/skins/SlicesManager.h"
#include "pip_title/CaptionControls.h"
#include "pip_title/CaptionEditView.h"
#include "pip_title/CaptionTilteClip.h"
#include "platform/Bundle.h"
#include "player/PlayerSurface.h"
#include "support/LookCamera.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>

namespace {

// Photographs the screen area the widget covers: its top-left corner is mapped to global
// coordinates and its own size added, so a window's frame and title bar stay out of the picture.
void save(testsupport::LookCamera& camera, QWidget* widget, const char* name)
{
    camera.photograph(QStringLiteral("title-overlays-") + QLatin1String(name), 300,
                      QRect(widget->mapToGlobal(QPoint()), widget->size()));
}

// Makes one editor for each line of the title, in index order, so lines[n] edits title line n. The
// vector owns the editors, while the surface belongs to the caller and has to outlive them.
std::vector<std::unique_ptr<CaptionTilteClip>> lineEditors(const std::shared_ptr<TitleClip>& clip, QWidget* surface)
{
    std::vector<std::unique_ptr<CaptionTilteClip>> lines;
    lines.reserve(clip->titleCount());
    for (int index = 0; index < clip->titleCount(); ++index)
        lines.push_back(std::make_unique<CaptionTilteClip>(clip, index, surface));
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplicationLook::install();
    // Paired with ReleaseGlobalData() at the end. The slice settings, the timeline's service and
    // the undo manager follow before a clip is placed or an editor built.
    InitGlobalData();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    CommonTimeline::defaultCommonTimeline().initService();
    // This program owns the object behind the global pointer: it deletes it and sets the pointer
    // to null before the global data is released.
    g_CommonUndoManager = new TQCustomUndoManager;
    TitleLookPreview preview;
    testsupport::LookCamera camera;

    using enginetest::captionTitle;
    auto clip = placeTitleClip(
        enginetest::makeCaption(engine::CAPTION_TITLE, {captionTitle(QStringLiteral("Summer Holiday"), 48, 50, 22),
                                                        captionTitle(QStringLiteral("by the sea"), 28, 30, 55),
                                                        captionTitle(QStringLiteral("2026"), 36, 75, 82)})
            .get());
    auto lines = lineEditors(clip, preview.surface());
    lines[0]->setSeleted(true);
    save(camera, preview.host(), "first-selected");
    // Deselected first, so that the second picture shows one selected line and not two.
    lines[0]->setSeleted(false);
    lines[1]->setSeleted(true);
    save(camera, preview.host(), "second-selected");
    // Destroys the first title's editors before the next title's are made over the same surface,
    // so the last picture shows one title.
    lines.clear();

    // The false after the style name is what makes this title unmovable, so even its selected line
    // shows no frame.
    auto fixed = placeTitleClip(enginetest::makeCaption(engine::CAPTION_TITLE,
                                                        {captionTitle(QStringLiteral("Fixed in place"), 40, 50, 50)},
                                                        QStringLiteral("Fixed"), false)
                                    .get(),
                                10000);
    lines = lineEditors(fixed, preview.surface());
    lines[0]->setSeleted(true);
    save(camera, preview.host(), "unmovable");
    // Emptied by hand, as the vector would otherwise live until the end of main() and its editors
    // would outlast the undo manager and the global data.
    lines.clear();
    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
    ReleaseGlobalData();
    return camera.exitCode();
}
