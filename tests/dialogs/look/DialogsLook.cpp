// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the information alert and the two progress sheets, for a person to look at (not
// a test): the alert as a panel with a short and with a long message (details open, support
// link), the import sheet naming a file over a window, the alert it leaves after failures, and
// the project task sheet.
//
//   dialogs_look [FOLDER]    writes FOLDER/alert-short.png, alert-long.png, import-sheet.png,
//                            import-failed.png and task-sheet.png (FOLDER defaults to
//                            $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER dialogs_look

#include "dialogs/IMHostInfo.h"
#include "dialogs/ImportProgressWndController.h"
#include "dialogs/ImportProjectWndController.h"
#include "dialogs/InfoAlertController.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "platform/Bundle.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "support/LookCamera.h"
#include "support/MainWindowStandIn.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

testsupport::LookCamera g_camera;

// Photographs the panel the alert shows next (after `prepare` on it), then answers it.
void photographNextPanel(const QString& name, const std::function<void(InfoAlertController*)>& prepare = {})
{
    QTimer::singleShot(300, [name, prepare] {
        InfoAlertController* alert = InfoAlertController::sharedAlertController();
        if (prepare)
            prepare(alert);
        g_camera.photograph(name);
        alert->btnFirst()->click();
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/dialogs-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    const QString support = QStringLiteral("For more information, please click here to contact our support team.");
    // A product with a support page, so that the alerts show their support link.
    platform::PropertyList::write(
        QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Dravonix Video Editor")},
                    {QStringLiteral("SupportURL"), QStringLiteral("https://example.com/support")}},
        home.filePath(QStringLiteral("Info.plist")));
    platform::Bundle bundle(home.path());
    IMHostInfo::setBundle(&bundle);

    photographNextPanel(QStringLiteral("alert-short"));
    InfoAlertController::runAlertPanel({.message = QStringLiteral("The project could not be saved."),
                                        .informative = QStringLiteral("The disk is full."),
                                        .details = QStringLiteral("/media/disk"),
                                        .detailsButton = QStringLiteral("Show details"),
                                        .defaultButton = QStringLiteral("OK"),
                                        .alternateButton = QStringLiteral("Cancel")});

    QStringList lost;
    for (int i = 1; i <= 30; ++i)
        lost.append(QStringLiteral("/home/user/Videos/holiday/clip-%1.mp4").arg(i));
    photographNextPanel(QStringLiteral("alert-long"), [](InfoAlertController* alert) {
        QTest::mouseClick(alert->btnShowDetails(), Qt::LeftButton);
        QTest::qWait(400);
    });
    InfoAlertController::runAlertPanel(
        {.message = QStringLiteral(
             "Some files of the project could not be found. They were moved, renamed or deleted, or the disk "
             "that holds them is not connected. The project opens without them: their clips show black "
             "pictures and silence until the files are back in their places."),
         .details = lost.join(QLatin1Char('\n')),
         .detailsButton = QStringLiteral("Show details"),
         .defaultButton = QStringLiteral("Continue"),
         .alternateButton = QStringLiteral("Cancel"),
         .supportLink = support});

    QWidget* window = testsupport::showMainWindowStandIn();
    QTest::qWait(300);
    int owner = 0;
    const QVariant sender = platform::notificationObject(&owner);
    ImportProgressWndController importSheet(sender);
    importSheet.setModalForWindow(window);
    platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
    centre.postNotificationName(ImportFileDidStartNotification, sender);
    notice::ImportingFile.post(sender, {1, 3, QStringLiteral("/home/user/Videos/holiday/beach.mp4")});
    g_camera.photograph(QStringLiteral("import-sheet"));

    const QString broken = QStringLiteral("/home/user/Videos/holiday/broken.mp4");
    const QString information = QStringLiteral("/media/user/DVD/VIDEO_TS/VTS_01_0.IFO");
    notice::ImportFileDidEnd.post(
        sender, {QStringList{broken, information, QStringLiteral("/home/user/Videos/notes.wav")},
                 {{broken, QStringLiteral("it is not a media file the editor can read")},
                  {information, QStringLiteral("its DVD folder is damaged: VTS_01_1.VOB is not a plain file of "
                                               "the folder")}}});
    QTest::mouseClick(InfoAlertController::sharedAlertController()->btnShowDetails(), Qt::LeftButton);
    g_camera.photograph(QStringLiteral("import-failed"));
    InfoAlertController::sharedAlertController()->btnFirst()->click();

    ImportProjectWndController taskSheet;
    taskSheet.beginSheetForWindow(window);
    g_camera.photograph(QStringLiteral("task-sheet"));
    taskSheet.endSheet();
    delete window;
    return g_camera.exitCode();
}
