// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FirstLaunchSteps.h"

#include "dialogs/IMHostInfo.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "platform/UserDefaults.h"
#include "toolkit/ApplicationLook.h"

#include <QGuiApplication>

namespace {

// The first run after installing opens the product's welcome page, when it has one.
void openFirstRunLink()
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.objectForKey(JumpAfterInstallKey).toBool())
        return;
    const QString link = IMHostInfo::jumpRVLInstallURL();
    if (!link.isEmpty())
        platform::DesktopServices::current().openLink(link);
    // Set even when there was no link to open, so a link that appears later is not opened on the
    // next run.
    defaults.setObject(true, JumpAfterInstallKey);
}

void initGlobalData()
{
    // The global data comes first because the log is part of it, and the next two lines go through
    // that log.
    InitGlobalData();
    g_maclog->installAsMessageSink();
    WriteLog(QStringLiteral("application started"));
}

void initSliceImage()
{
    if (!SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle()))
        WriteLog(QStringLiteral("some skin slices could not be loaded"));
}

void initApplicationLook()
{
    if (!ApplicationLook::install())
        WriteLog(QStringLiteral("the skin's palette is incomplete: windows keep the desktop's colours"));
    // The icon and the desktop file name do not depend on the palette, so they are set even when
    // install() reported a failure.
    QGuiApplication::setWindowIcon(IMHostInfo::icon());
    QGuiApplication::setDesktopFileName(IMHostInfo::bundleID());
}

}  // namespace

// initGlobalData() has to run before the last two steps, which write their failures to the log. No
// step reports a result, so a failed one does not stop the launch.
void runFirstLaunchSteps()
{
    openFirstRunLink();
    initGlobalData();
    initSliceImage();
    initApplicationLook();
}
