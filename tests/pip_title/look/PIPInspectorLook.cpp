// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the picture-in-picture inspector's window for a person to look at (not a test):
// its three pages and the help balloon, in a 16:9 and a 4:3 project (an empty timeline, so
// the preview stays dark), the Mask page with its floating panel for a clip over stand-in
// media whose mask is not the first, and the Green Screen page with its border and shadow
// sections open (at the top and scrolled to the end).
//
//   pip_inspector_look [FOLDER]    writes FOLDER/pip-inspector-*.png
//
// Run it on a display: scripts/screenshots.sh FOLDER pip_inspector_look

#include "LookProject.h"
#include "PIPLookClip.h"

#include "library/ResourceListView.h"
#include "model/clips/PIPClip.h"
#include "model/project/CommonTimeline.h"
#include "pip_title/PIPMaskPage.h"
#include "pip_title/PIPGreenScreenPage.h"
#include "pip_title/PIPWndController.h"
#include "support/LookCamera.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/ImageButton.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace {

// The Mask page after a click on its fourth mask, the panel placing it off-centre.
void photographMaskPanel(testsupport::LookCamera& camera)
{
    CommonTimeline::defaultCommonTimeline().setCurProjectType(0);
    const std::shared_ptr<PIPClip> clip = placeLookPipClip();
    PIPWndController window;
    window.editPIP(clip);
    window.move(40, 40);
    window.show();
    window.setTabViewDisplayIndex(PIPWndController::MaskPage);
    ResourceListView* grid = window.maskPage()->maskView();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rectOfIndex(3).center().toPoint());
    PIPMaskPanel* panel = window.maskPage()->maskPanel();
    panel->setPlacement({{0, 0}, 0.4f, 0.45f, 0.6f, 0.7f});
    camera.photograph(QStringLiteral("pip-inspector-16x9-mask-panel"), 500,
                      window.frameGeometry().united(panel->frameGeometry()));
    window.ok();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplicationLook::install();
    if (!startLookProject())
        return 1;
    testsupport::LookCamera camera;
    for (const int shape : {0, 1}) {
        CommonTimeline::defaultCommonTimeline().setCurProjectType(shape);
        const QString prefix = QStringLiteral("pip-inspector-") + (shape == 0 ? "16x9-" : "4x3-");
        PIPWndController window;
        window.editPIP(nullptr);
        window.move(40, 40);
        window.show();
        const QRect area(window.frameGeometry().topLeft(), window.frameGeometry().size() + QSize(0, 0));
        const char* pages[] = {"motion", "mask", "green-screen"};
        for (int page = 0; page < PIPWndController::PageCount; ++page) {
            window.setTabViewDisplayIndex(page);
            camera.photograph(prefix + QLatin1String(pages[page]), 500, area);
        }
        PIPGreenScreenPage* greenScreen = window.greenScreenPage();
        greenScreen->border();
        greenScreen->borderPopup()->setCurrentIndex(1);
        greenScreen->enableBorder();
        greenScreen->shadow();
        greenScreen->shadowPopup()->setCurrentIndex(1);
        greenScreen->enableShadow();
        camera.photograph(prefix + QStringLiteral("green-screen-open"), 300, area);
        greenScreen->verticalScrollBar()->setValue(greenScreen->verticalScrollBar()->maximum());
        camera.photograph(prefix + QStringLiteral("green-screen-open-end"), 300, area);
        QTest::mouseClick(window.helpButton(), Qt::LeftButton);
        QTest::qWait(700);
        camera.photograph(prefix + QStringLiteral("help"), 100, area.adjusted(0, -120, 0, 0));
        window.ok();
    }
    photographMaskPanel(camera);
    return camera.exitCode();
}
