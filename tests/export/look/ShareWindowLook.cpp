// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the Share window for a person to look at (not a test): the Formats page, the
// Devices page, the Formats page with its floating profile list and the sub-list open, and its
// output-folder menu holding a folder of the user's.
//
//   share_window_look [FOLDER]    writes FOLDER/share-formats.png, share-devices.png,
//                                 share-list.png, share-sublist.png and share-folder-menu.png
//                                 (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER share_window_look

#include "export/ExportTypeListView.h"
#include "export/ExportWndController.h"
#include "export/FormatPageViewController.h"
#include "export/SuspensionWindow.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/CustomPopUpButton.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

namespace {

testsupport::LookCamera g_camera;

// Moves the pointer over the middle of row `index` of a list.
void hoverRow(ExportTypeListView* row)
{
    QWidget* column = row->parentWidget();
    QTest::mouseMove(column, row->geometry().center());
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/share-window-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    InitGlobalData();
    const QString holiday = home.filePath(QStringLiteral("Videos/Holiday"));
    QDir().mkpath(holiday);
    g_dicPreferences.insert(AppleFormatOutputFolderKey, holiday);

    {
        ExportWndController window;
        window.move(120, 120);
        window.show();
        window.activateWindow();
        g_camera.photograph(QStringLiteral("share-formats"));
        window.showDevicesPage();
        g_camera.photograph(QStringLiteral("share-devices"));
        window.showFormatPage();
        FormatPageViewController* page = window.formatPage();
        page->showFormatList();
        hoverRow(page->rowViews().at(2));
        g_camera.photograph(QStringLiteral("share-list"));
        QTest::mouseMove(page->mainListView(), page->rowViews().at(12)->geometry().center());
        page->listScrollView()->ensureWidgetVisible(page->rowViews().at(13));
        hoverRow(page->rowViews().at(13));
        QTest::qWait(100);
        hoverRow(page->sonRowViews().at(1));
        g_camera.photograph(QStringLiteral("share-sublist"));
        page->orderOutAllListWnd();
        page->folderPopUp()->showPopup();
        g_camera.photograph(QStringLiteral("share-folder-menu"));
        page->folderPopUp()->hidePopup();
    }
    ReleaseGlobalData();
    return g_camera.exitCode();
}
