// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FreedesktopServices.h"

#include "platform/Bundle.h"
#include "platform/DialogService.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

namespace platform {

// Opens links and shows files through the desktop, with a second way for files. openWebLink()
// starts the launcher as a child process, or asks QDesktopServices when the launcher's path is
// empty, and reports failure through alertUnopened(). revealFile() asks the file manager over the
// bus without waiting for the reply; a closed bus or an error reply leads to openFolderOf().
FreedesktopServices::FreedesktopServices(const QDBusConnection& bus, const QString& launcher)
    : _bus(bus), _launcher(launcher)
{
}

QString FreedesktopServices::desktopLauncher()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

bool FreedesktopServices::openWebLink(const QUrl& url)
{
    if (_launcher.isEmpty()) {
        if (QDesktopServices::openUrl(url))
            return true;
        alertUnopened(url);
        return false;
    }
    // The launcher may wait for the browser it starts; only its failure is heard of.
    auto* launch = new QProcess(qApp);
    launch->setStandardOutputFile(QProcess::nullDevice());
    launch->setStandardErrorFile(QProcess::nullDevice());
    // A launcher that starts but then exits with code 3, for example, brings the alert after
    // openWebLink() has already returned true.
    QObject::connect(launch, &QProcess::finished, launch, [launch, url](int exitCode, QProcess::ExitStatus status) {
        launch->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0)
            alertUnopened(url);
    });
    launch->start(_launcher, {url.toString(QUrl::FullyEncoded)});
    if (launch->waitForStarted())
        return true;
    // With the handler gone, a process that still ends later cannot raise a second alert; its
    // deleteLater() is gone too, so the object is deleted here.
    launch->disconnect();
    launch->deleteLater();
    alertUnopened(url);
    return false;
}

void FreedesktopServices::alertUnopened(const QUrl& url)
{
    const QString address = url.toString();
    // Only where it leads: a sign-in page's query carries the request's parameters.
    qWarning().noquote() << "the desktop could not open a page on"
                         << url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                         | QUrl::RemoveUserInfo | QUrl::RemovePort);
    DialogService::current().showAlert(
        {.message = LocalizedString(QStringLiteral("LinkCannotBeOpened"), QStringLiteral("The page cannot be opened.")),
         .informative =
             LocalizedString(QStringLiteral("LinkCannotBeOpenedInfo"), QStringLiteral("No web browser could open %1."))
                 .arg(address),
         .button = LocalizedString(QStringLiteral("OK"), QStringLiteral("OK"))});
}

void FreedesktopServices::revealFile(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) {
        qWarning().noquote() << "nothing to show at" << path;
        return;
    }
    if (!_bus.isConnected()) {
        qWarning().noquote() << "no session bus; opening the folder of" << path;
        openFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes URIs, not paths: "a b.txt" goes out as "a%20b.txt". The encoded form is
    // plain ASCII, so fromLatin1() loses nothing.
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded());
    call << QStringList{uri} << QString();
    auto* watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call));
    // The reply comes after revealFile() has returned, so the path is captured by value. The
    // watcher has no parent and must delete itself.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [path](QDBusPendingCallWatcher* finished) {
        if (finished->isError()) {
            qWarning().noquote() << "no file manager showed" << path << finished->error().message();
            openFolderOf(path);
        }
        finished->deleteLater();
    });
}

void FreedesktopServices::openFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        qWarning().noquote() << "the desktop could not open the folder" << folder;
}

}  // namespace platform
