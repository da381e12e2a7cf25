// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the start-up window in both brands' layouts, for a person to look at (not a
// test): the window as it appears, and with the pointer over its first button.
//
//   startup_look [FOLDER]    writes FOLDER/startup-first.png, startup-first-hover.png and
//                            startup-brand1.png (FOLDER defaults to $SCREENSHOT_DIR, else the
//                            current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER startup_look

#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "shell/StartupButton.h"
#include "shell/StartupWndController.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

testsupport::LookCamera g_camera;

void photographStartup(int brand, const QString& name, bool hover)
{
    g_dicAppSetting.insert(QStringLiteral("BrandType"), brand);
    StartupWndController startup;
    startup.window()->move(120, 100);
    startup.window()->show();
    if (hover)
        QTest::mouseMove(startup.btnCreate169Project());
    g_camera.photograph(name);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/startup-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());

    photographStartup(0, QStringLiteral("startup-first"), false);
    photographStartup(0, QStringLiteral("startup-first-hover"), true);
    photographStartup(1, QStringLiteral("startup-brand1"), false);
    return g_camera.exitCode();
}
