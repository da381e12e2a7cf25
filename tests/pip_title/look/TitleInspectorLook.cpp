// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the title inspector beside a preview with its line overlays, for a person to look
// at (not a test): both pages, for a title of three lines and of one line, over the built-in
// library.
//
//   title_inspector_look [FOLDER]    writes FOLDER/title-inspector-*.png
//                                    (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER title_inspector_look

#include "CaptionFixtures.h"
#include "LookProject.h"
#include "TitleClipFixture.h"
#include "TitleLookPreview.h"

#include "model/core/GlobalData.h"
#include "model/project/TQCustomUndoManager.h"
#include "pip_title/CaptionEditorWindowController.h"
#include "player/PlayerSurface.h"
#include "support/LookCamera.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>

namespace {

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
    ApplicationLook::install();
    if (!startLookProject())
        return 1;
    g_CommonUndoManager = new TQCustomUndoManager;
    TitleLookPreview preview;
    testsupport::LookCamera camera;

    using enginetest::captionTitle;
    auto three = placeTitleClip(
        enginetest::makeCaption(engine::CAPTION_TITLE, {captionTitle(QStringLiteral("Summer Holiday"), 48, 50, 22),
                                                        captionTitle(QStringLiteral("by the sea"), 28, 30, 55),
                                                        captionTitle(QStringLiteral("2026"), 36, 75, 82)})
            .get());
    photographBothPages(camera, three, preview.surface(), QStringLiteral("three-lines"));

    auto one = placeTitleClip(
        enginetest::makeCaption(engine::CAPTION_TITLE, {captionTitle(QStringLiteral("The End"), 48, 50, 50)}).get(),
        10000);
    photographBothPages(camera, one, preview.surface(), QStringLiteral("one-line"));

    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
    ReleaseGlobalData();
    return camera.exitCode();
}
