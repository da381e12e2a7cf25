// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LauncherProgress.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

namespace platform {

// Launcher progress through the "com.canonical.Unity.LauncherEntry" signal "Update", which
// docks and task bars read (the signal names the program by its desktop entry,
// "application://<desktop file name>.desktop", and carries "progress" and
// "progress-visible"). Nothing is sent without a desktop file name
// (QGuiApplication::desktopFileName) or without a bus.
class UnityLauncherProgress : public LauncherProgress {
public:
    static const QString kInterface;

    explicit UnityLauncherProgress(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void setProgress(double fraction) override;
    void clear() override;

    // "application://<desktop file name>.desktop", or "" without a desktop file name.
    static QString applicationUri();

private:
    void update(const QVariantMap& properties);

    QDBusConnection _bus;
};

}  // namespace platform
