// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the About box in both looks and of the Preferences window with a folder of the
// user's in its snapshot menu (the menu open, then closed), for a person to look at (not a
// test).
//
//   about_preferences_look [FOLDER]    writes FOLDER/about-first.png, about-second.png,
//                                      preferences.png and preferences-menu.png (FOLDER
//                                      defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER about_preferences_look

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "shell/AboutWndCtl.h"
#include "shell/PreferencesWndController.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/CustomPopUpButton.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

testsupport::LookCamera g_camera;

void photographAbout(int brand, const QString& name)
{
    g_dicAppSetting.insert(QStringLiteral("BrandType"), brand);
    AboutWndCtl about;
    about.move(120, 100);
    about.show();
    g_camera.photograph(name);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/about-preferences-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());

    photographAbout(0, QStringLiteral("about-first"));
    photographAbout(1, QStringLiteral("about-second"));

    InitGlobalData();
    const QString clips = home.filePath(QStringLiteral("Videos/Holiday/Clips"));
    QDir().mkpath(clips);
    g_dicPreferences.insert(PreSnapshotFolderKey, clips);
    g_dicPreferences.insert(PreTipsVoiceKey, false);
    PreferencesWndController& preferences = PreferencesWndController::showPreferencesWindow();
    preferences.move(120, 100);
    g_camera.photograph(QStringLiteral("preferences"));
    preferences.snapshotFolderPopUp()->showPopup();
    g_camera.photograph(QStringLiteral("preferences-menu"));
    preferences.snapshotFolderPopUp()->hidePopup();
    preferences.close();
    ReleaseGlobalData();
    return g_camera.exitCode();
}
