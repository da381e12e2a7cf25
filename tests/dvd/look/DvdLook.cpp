// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the DVD windows, for a person to look at (not a test): the burn-more window
// as the first-burn prompt (Burn on the right, no disc) and as the offer of another copy
// after a burn (No-thanks on the right, a blank disc in), on a test drive; the DVD page with
// its burn pane, with the double-layer warning, with its file pane, and its country sheet;
// then, with the test drive gone, the Share window on its DVD item: burning without a burner,
// and an ISO image measured against a DVD DL.
//
//   dvd_look [FOLDER]    writes FOLDER/burn-first.png, burn-more.png, dvd-page-burn.png,
//                        dvd-page-dl.png, dvd-page-files.png, dvd-page-countries.png,
//                        share-dvd-no-burner.png and share-dvd-iso.png
//                        (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER dvd_look

#include "FakeDiscDriveMonitor.h"

#include "dvd/BurnMoreDiscWndController.h"
#include "dvd/DVDExportSteps.h"
#include "dvd/DVDPageViewController.h"
#include "export/ExportWndController.h"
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

namespace {

testsupport::LookCamera g_camera;

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/dvd-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    InitGlobalData();
    dvdtest::FakeDiscDriveMonitor monitor;
    DiscDrive* drive = monitor.addPseudoDrive(QStringLiteral("Test Burner"), home.filePath(QStringLiteral("disc.img")));

    BurnMoreDiscWndController window;
    window.move(200, 160);
    window.setDevice(drive);
    window.setBurnSpace(1.2e9);

    // The first burn: no usable disc in.
    window.setAutoFreshTip(true);
    window.setNoThanksButtonAtRight(false);
    window.setMoreButtonTitle(platform::localized("DVDPageOKButtonTitle", "Burn"));
    window.setNoThanksButtonTitle(platform::localized("Cancel", "Cancel"));
    window.freshMoreButtonState();
    window.show();
    g_camera.photograph(QStringLiteral("burn-first"));

    // After a burn: another copy is offered, and a blank disc has gone in.
    window.setAutoFreshTip(false);
    window.setMessageTip(platform::localized("BurnMoreSecondBurnDiscTip", ""));
    window.setNoThanksButtonAtRight(true);
    window.setMoreButtonTitle(platform::localized("BurnMoreButtonTitle", "More"));
    window.setNoThanksButtonTitle(platform::localized("NoThanksButtonTitle", "No,thanks"));
    drive->setStatus(dvdtest::FakeDiscDriveMonitor::blankDisc(4'700'000'000));
    g_camera.photograph(QStringLiteral("burn-more"));
    window.hide();

    DVDPageViewController page;
    page.move(200, 160);
    page.setEstimatedSize(1800);
    page.show();
    g_camera.photograph(QStringLiteral("dvd-page-burn"));
    page.setEstimatedSize(9000);
    g_camera.photograph(QStringLiteral("dvd-page-dl"));
    page.setEstimatedSize(1800);
    page.selectOutputType(DVDPageViewController::FolderOutput);
    g_camera.photograph(QStringLiteral("dvd-page-files"));
    page.helpDown();
    g_camera.photograph(QStringLiteral("dvd-page-countries"));
    page.helpDoneDown();
    page.hide();

    // The Share window on its DVD item, without a burner.
    monitor.unplug(drive);
    {
        ExportWndController share;
        DVDExportSteps steps(&share);
        auto* dvdPage = new DVDPageViewController(&share);
        dvdPage->setDelegate(&share);
        share.setDVDPage(dvdPage);
        share.setDVDSteps(&steps);
        share.move(120, 120);
        share.show();
        share.showDVDPage();
        share.activateWindow();
        dvdPage->setEstimatedSize(1800);
        g_camera.photograph(QStringLiteral("share-dvd-no-burner"));
        dvdPage->selectOutputType(DVDPageViewController::ISOOutput);
        dvdPage->discTypePopUp()->setCurrentIndex(DVDPageViewController::DoubleLayerDisc);
        emit dvdPage->discTypePopUp()->activated(DVDPageViewController::DoubleLayerDisc);
        share.freshCanStartExport();
        g_camera.photograph(QStringLiteral("share-dvd-iso"));
    }
    return g_camera.exitCode();
}
