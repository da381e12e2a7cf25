// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the advanced encoding settings ("Config") window for a person to look at (not a
// test): from the Formats page narrow and with its custom entries open, and from the Devices page.
//
//   advanced_setting_look [FOLDER]   writes FOLDER/config-formats.png, config-custom.png and
//                                    config-devices.png (FOLDER defaults to $SCREENSHOT_DIR,
//                                    else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER advanced_setting_look

#include "export/AdvancedSettingWndController.h"
#include "export/ExportKeys.h"
#include "export/ExportWndController.h"
#include "export/FormatPageViewController.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

testsupport::LookCamera g_camera;
bool g_shown = true;

// Opens the window from the page shown, runs `inside` in it, then cancels.
void config(ExportWndController& window, const std::function<void(AdvancedSettingWndController&)>& inside)
{
    QTimer::singleShot(0, [&] {
        auto* advanced = dynamic_cast<AdvancedSettingWndController*>(window.advancedSettingWndCtl());
        advanced->move(window.x() + 110, window.y() + 60);
        if (!QTest::qWaitForWindowExposed(advanced))
            g_shown = false;
        inside(*advanced);
        advanced->reject();
    });
    window.showAdvancedSetting();
}

void chooseCustom(AdvancedSettingWndController& advanced, const QString& key)
{
    QComboBox* popUp = advanced.popUp(key);
    popUp->setCurrentIndex(popUp->findText(AdvancedSettingWndController::customTitle()));
    advanced.customParamer();
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/advanced-setting-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    InitGlobalData();

    {
        ExportWndController window;
        window.move(120, 120);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowExposed(&window))
            g_shown = false;
        config(window, [](AdvancedSettingWndController&) { g_camera.photograph(QStringLiteral("config-formats")); });
        config(window, [](AdvancedSettingWndController& advanced) {
            for (const QString& key : {VideoResolutionKey, VideoFrameRateKey, VideoBitRateKey, AudioBitRateKey})
                chooseCustom(advanced, key);
            g_camera.photograph(QStringLiteral("config-custom"));
            advanced.setHiddenCustomParameter();
        });
        window.showDevicesPage();
        config(window, [](AdvancedSettingWndController&) { g_camera.photograph(QStringLiteral("config-devices")); });
    }
    ReleaseGlobalData();
    return g_shown ? g_camera.exitCode() : 1;
}
