// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the power tools window for a person to look at (not a test): its Tilt-Shift page
// with a band switched on, its Mosaic page with two rectangles, and its Face Off page with a
// picture chosen.
//
//   power_tool_look [FOLDER]    writes FOLDER/powertool-tiltshift.png, powertool-mosaic.png and
//                               powertool-faceoff.png
//                               (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER power_tool_look

#include "RenderFixtures.h"
#include "TimelineFixture.h"

#include "editors/MosaicEditView.h"
#include "editors/PowerToolWndCtrl.h"
#include "engine/render/StreamSource.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/KZTabView.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/power-tool-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    InitAppSetting();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    render::StreamSource::attach();
    CommonTimeline::defaultCommonTimeline().initService();
    CommonTimeline::defaultCommonTimeline().setCurProjectType(0);
    g_CommonUndoManager = new TQCustomUndoManager;

    const QString path =
        rendertest::ffmpegFile(QStringLiteral("look-powertool.mkv"),
                               {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=4", "-c:v", "ffv1"});
    auto clip = probedMainTrackClip(path);
    testsupport::LookCamera camera;
    PowerToolWndCtrl window;
    window.setEditResource(clip, 1.0);
    window.move(40, 40);
    window.show();

    window.setEnableTiltShift(true);
    window.tiltShiftEditViewTiltShiftInfoChanged(window.tiltShiftEditView(), {50, 40, 30, 20, 0});
    camera.photograph(QStringLiteral("powertool-tiltshift"), 1200, window.frameGeometry());

    window.tabView()->selectTabViewAtIndex(PowerToolWndCtrl::MosaicPage, false);
    window.setEnableMosaic(1);
    window.addMosaicAction();
    window.mosaicEditViewSelectedItemEditMosaicRect(window.mosaicEditView(), {0.3, 0.35, 0.25, 0.3});
    window.addMosaicAction();
    camera.photograph(QStringLiteral("powertool-mosaic"), 1200, window.frameGeometry());

    window.tabView()->selectTabViewAtIndex(PowerToolWndCtrl::FaceOffPage, false);
    window.selectFaceOffItem(2);
    window.setEnableFaceoff(1);
    camera.photograph(QStringLiteral("powertool-faceoff"), 1200, window.frameGeometry());
    window.okAction();
    return camera.exitCode();
}
