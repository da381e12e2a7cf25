// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DesktopServices.h"

#include <QDBusConnection>

namespace platform {

// The desktop's services: links go to the default browser (QDesktopServices), files are
// shown by the file manager's org.freedesktop.FileManager1 "ShowItems" on the session bus.
// When no file manager answers there, or there is no session bus, the file's folder is
// opened instead.
class FreedesktopServices : public DesktopServices {
public:
    // Talks to the file manager over `bus`.
    explicit FreedesktopServices(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void revealFile(const QString& path) override;

protected:
    bool openWebLink(const QUrl& url) override;

private:
    static void openFolderOf(const QString& path);

    QDBusConnection _bus;
};

}  // namespace platform
