// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the crop window for a person to look at (not a test): a 16:9 clip in the 16:9
// mode, the same clip turned to 4:3 with a dragged corner, and a 4:3 clip in the free mode
// with its typed sizes.
//
//   crop_window_look [FOLDER]    writes FOLDER/crop-16x9.png, crop-4x3.png and crop-free.png
//                                (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER crop_window_look

#include "RenderFixtures.h"
#include "TimelineFixture.h"

#include "editors/CropView.h"
#include "editors/CropViewWndCtrl.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString testPicture(QSize size)
{
    return rendertest::ffmpegFile(
        QStringLiteral("look-crop-%1x%2.mkv").arg(size.width()).arg(size.height()),
        {"-f", "lavfi", "-i",
         QStringLiteral("testsrc=size=%1x%2:rate=25:duration=4").arg(size.width()).arg(size.height()), "-c:v", "ffv1"});
}

void dragCorner(CropView* view, QPointF to)
{
    const QRectF c = view->cropRect();
    const QPoint from = QPointF(c.right() - 3, view->height() - c.top() - 3).toPoint();
    const QPoint end = QPointF(to.x(), view->height() - to.y()).toPoint();
    QTest::mouseMove(view, from);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view, end);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/crop-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    InitAppSetting();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    render::StreamSource::attach();
    CommonTimeline::defaultCommonTimeline().initService();
    g_CommonUndoManager = new TQCustomUndoManager;

    auto wide = probedMainTrackClip(testPicture({640, 360}));
    testsupport::LookCamera camera;
    {
        CropViewWndCtrl window;
        window.setEditResource(wide, 1.0);
        window.move(60, 40);
        window.show();
        camera.photograph(QStringLiteral("crop-16x9"), 1200);
        window.matrixCell(CropViewWndCtrl::Column4_3)->click();
        dragCorner(window.cropView(), window.cropView()->maxRect().center() + QPointF(80, -40));
        camera.photograph(QStringLiteral("crop-4x3"), 1200);
        window.cancelAction();
    }
    auto classic = probedMainTrackClip(testPicture({480, 360}));
    {
        CropViewWndCtrl window;
        window.setEditResource(classic, 2.0);
        window.move(60, 40);
        window.show();
        window.matrixCell(CropViewWndCtrl::ColumnFree)->click();
        dragCorner(window.cropView(), window.cropView()->maxRect().center() + QPointF(60, -20));
        camera.photograph(QStringLiteral("crop-free"), 1200);
        window.cancelAction();
    }
    return camera.exitCode();
}
