// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FreedesktopServices.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QtDebug>

namespace platform {

FreedesktopServices::FreedesktopServices(const QDBusConnection& bus) : _bus(bus) {}

bool FreedesktopServices::openWebLink(const QUrl& url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    qWarning().noquote() << "the desktop could not open" << url.toString();
    return false;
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
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded());
    call << QStringList{uri} << QString();
    auto* watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call));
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
