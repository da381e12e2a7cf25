// Pictures of the picture-in-picture inspector's window for a person to look at (not a test):
// its three pages and the help balloon, in a 16:9 and a 4:3 project (an empty timeline, so
// the preview stays dark).
//
//   pip_inspector_look [FOLDER]    writes FOLDER/pip-inspector-*.png
//
// Run it on a display: scripts/screenshots.sh FOLDER pip_inspector_look

#include "LookProject.h"

#include "model/project/CommonTimeline.h"
#include "pip_title/PIPWndController.h"
#include "support/LookCamera.h"
#include "toolkit/ImageButton.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
        QTest::mouseClick(window.helpButton(), Qt::LeftButton);
        QTest::qWait(700);
        camera.photograph(prefix + QStringLiteral("help"), 100, area.adjusted(0, -120, 0, 0));
        window.ok();
    }
    return camera.exitCode();
}
