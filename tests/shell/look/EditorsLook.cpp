// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the main window hosting editors, for a person to look at (not a test): a
// stand-in modal editor over the blocked window, the picture-in-picture handles over the
// preview while a picture-in-picture clip is selected, and with an effect and a title over
// that clip at 1 s (inside the 2 s movie): the preview, the inspector opened from the Edit
// button, and the preview after OK, at once and later; then the title inspector opened on the
// title.
//
//   editors_look [FOLDER]    writes FOLDER/modal-editor.png, FOLDER/pip-overlay.png,
//                            FOLDER/pip-before-inspector.png, FOLDER/pip-inspector-opened.png,
//                            FOLDER/pip-after-ok.png, FOLDER/pip-after-ok-later.png and
//                            FOLDER/title-inspector-opened.png
//                            (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER editors_look

#include "MediaFixtures.h"
#include "engine/EngineFactories.h"
#include "model/clips/CommonClip.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTimelineDelegate.h"
#include "model/project/CommonTrack.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "shell/ClipEditorMakers.h"
#include "shell/MainWndController.h"
#include "shell/MainWindow.h"
#include "pip_title/PIPWndController.h"
#include "toolkit/ImageButton.h"
#include "shell/PIPRotateZoomOverlay.h"
#include "LookProject.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelineViewController.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

testsupport::LookCamera g_camera;

class ImportEnd : public CommonTimelineDelegate {
public:
    void timelineAddingFilesComplete() override { done = true; }
    bool done = false;
};

QDialog* standInEditor(QWidget* parent, std::function<void(QDialog*)> whileUp)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(QStringLiteral("Crop"));
    dialog->resize(420, 300);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("A modal editor"), dialog), 0, Qt::AlignCenter);
    QTimer::singleShot(1500, dialog, [dialog, whileUp = std::move(whileUp)] {
        whileUp(dialog);
        dialog->close();
    });
    return dialog;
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
    controller.editorWindows().setMaker(EditorWindows::Crop, [](const EditorWindows::Request& request) {
        return standInEditor(request.mainWindow,
                             [](QDialog*) { g_camera.photograph(QStringLiteral("modal-editor"), 300); });
    });
    installPIPOverlayMaker(controller);
    controller.showMainWndAfterStartWndClosed();
    MainWindow* window = controller.window();
    window->move(0, 0);
    (void)QTest::qWaitForWindowExposed(window);

    ImportEnd importEnd;
    timeline.setDelegate(&importEnd);
    const QString movie = enginetest::mediaFile(enginetest::Media::Movie);
    timeline.addFilesToTrack({movie}, {TrackType::Video, 0}, 0);
    testsupport::waitUntil([&] { return importEnd.done; }, 60000);
    importEnd.done = false;
    timeline.addFilesToTrack({enginetest::mediaFile(enginetest::Media::Picture)}, {TrackType::PIP, 0}, 0);
    testsupport::waitUntil([&] { return importEnd.done; }, 60000);
    timeline.setDelegate(nullptr);

    // The movie selected: the crop editor runs over the blocked window.
    timeline.resetAllFocusClips();
    timeline.setIndexClipFocus(0, true, {TrackType::Video, 0}, true);
    controller.timelineViewController()->needReloadTimelineEx();
    QTest::qWait(3000);  // the preview shows the timeline's picture
    controller.setNeedUnablePlayer(true);
    controller.clipEditors().beginCropEditAction();
    controller.setNeedUnablePlayer(false);

    // The picture-in-picture clip selected, the playhead on it: the overlay lies over the picture.
    timeline.resetAllFocusClips();
    timeline.setIndexClipFocus(0, true, {TrackType::PIP, 0}, true);
    controller.timelineViewController()->needReloadTimelineEx();
    controller.timelineViewController()->playerSync().seekPlayerToPosition(500, false);
    QTest::qWait(2000);
    controller.pipOverlay().checkIsNeedToAddPIP();
    g_camera.photograph(QStringLiteral("pip-overlay"), 300);

    // A colour effect and a title over the picture-in-picture clip, the playhead inside it; the
    // inspector opened from the Edit button: its preview as it opens (without Play), then the
    // main preview after OK.
    const auto resourceNamed = [&](ResourceType type, const QString& name) -> std::shared_ptr<CommonResource> {
        for (const std::shared_ptr<CommonResource>& resource : timeline.allResourcesByType(type)) {
            if (resource->name() == name)
                return resource;
        }
        return nullptr;
    };
    const auto sepia = resourceNamed(ResourceType::Effect, QStringLiteral("Sepia"));
    const auto title = resourceNamed(ResourceType::Title, QStringLiteral("Simple"));
    if (sepia && title) {
        installClipEditorMakers(controller);
        timeline.addReourcesToTrack({sepia}, {TrackType::Effect, 0}, 0);
        timeline.addReourcesToTrack({title}, {TrackType::Title, 0}, 0);
        timeline.resetAllFocusClips();
        timeline.setIndexClipFocus(0, true, {TrackType::PIP, 0}, true);
        controller.timelineViewController()->needReloadTimelineEx();
        controller.timelineViewController()->playerSync().seekPlayerToPosition(1000, false);
        QTest::qWait(2000);
        controller.updateButtonState();
        g_camera.photograph(QStringLiteral("pip-before-inspector"), 300);
        QTimer::singleShot(2500, [] {
            auto* inspector = qobject_cast<PIPWndController*>(QApplication::activeModalWidget());
            if (!inspector)
                return;
            g_camera.photograph(QStringLiteral("pip-inspector-opened"), 300, inspector->frameGeometry());
            QTest::mouseClick(inspector->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(window->editButton(), Qt::LeftButton);
        QTest::qWait(2500);
        g_camera.photograph(QStringLiteral("pip-after-ok"), 300);
        QTest::qWait(8000);
        g_camera.photograph(QStringLiteral("pip-after-ok-later"), 300);

        // The title selected: the title inspector opens beside the window, under its menu bar.
        timeline.resetAllFocusClips();
        timeline.setIndexClipFocus(0, true, {TrackType::Title, 0}, true);
        controller.timelineViewController()->needReloadTimelineEx();
        controller.updateButtonState();
        QTest::mouseClick(window->editButton(), Qt::LeftButton);
        g_camera.photograph(QStringLiteral("title-inspector-opened"), 1500);
        if (QWidget* inspector = controller.editorWindows().window(EditorWindows::Caption))
            inspector->close();
        QTest::qWait(500);
    }

    MainWndController::releaseShareMainWndController();
    timeline.releaseObjects();
    return g_camera.exitCode();
}
