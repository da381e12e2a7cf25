// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVariantList>

#include <memory>

namespace testsupport {

// Small stand-ins for the desktop's file manager (org.freedesktop.FileManager1) and screen
// saver (org.freedesktop.ScreenSaver) on a test's private bus. They answer on a thread of
// their own, so code under test may call them blocking from the main thread, and record
// every call.
class DesktopBusFakes {
public:
    struct Call {
        QString method;
        QVariantList arguments;
    };

    // Owns the two service names on `bus` (a connection of its own).
    explicit DesktopBusFakes(const QDBusConnection& bus);
    ~DesktopBusFakes();
    DesktopBusFakes(const DesktopBusFakes&) = delete;
    DesktopBusFakes& operator=(const DesktopBusFakes&) = delete;

    bool isRegistered() const { return _registered; }
    QList<Call> calls() const;
    // The screen saver's inhibitions not yet released.
    int heldInhibitions() const;

    // Records a call and answers it; used by the service objects.
    void record(const QString& method, const QVariantList& arguments);
    uint inhibit(const QString& application, const QString& reason);
    void unInhibit(uint cookie);

private:
    mutable QMutex _mutex;
    QList<Call> _calls;
    QList<uint> _held;
    uint _nextCookie = 1;

    QDBusConnection _bus;
    QThread _thread;
    std::unique_ptr<QObject> _fileManager;
    std::unique_ptr<QObject> _screenSaver;
    bool _registered = false;
};

}  // namespace testsupport
