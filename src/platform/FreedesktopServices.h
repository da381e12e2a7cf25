// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DesktopServices.h"

#include <QDBusConnection>

namespace platform {

// The desktop's services: links go to the default browser, files are shown by the file
// manager's org.freedesktop.FileManager1 "ShowItems" on the session bus. When no file manager
// answers there, or there is no session bus, the file's folder is opened instead.
//
// A link is handed to `launcher` (the program gets the link as its one argument, no shell),
// or to QDesktopServices without one. A launcher that cannot start or ends in failure (no
// browser installed) brings an alert naming the page's address, through DialogService; the
// log names only the page's scheme and host (a sign-in page's query is the request's).
class FreedesktopServices : public DesktopServices {
public:
    // Talks to the file manager over `bus` and opens links with `launcher`.
    explicit FreedesktopServices(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                 const QString& launcher = {});

    // The desktop's link launcher ("xdg-open" when it is installed), or empty.
    static QString desktopLauncher();

    void revealFile(const QString& path) override;

protected:
    bool openWebLink(const QUrl& url) override;

private:
    static void openFolderOf(const QString& path);
    static void alertUnopened(const QUrl& url);

    QDBusConnection _bus;
    QString _launcher;
};

}  // namespace platform
