// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A private session bus for one test: its own dbus-daemon, listening in a temporary folder,
// with no services to start on demand. Stopped when the object goes.
class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // False (with the reason in error()) when the daemon could not be started.
    bool isRunning() const { return !_address.isEmpty(); }
    QString error() const { return _error; }
    QString address() const { return _address; }
    // A new connection to the bus; closed with the bus.
    QDBusConnection connect();

    // The configuration of such a bus listening in `folder`: the session bus's own rules, but
    // no services started on demand.
    static QByteArray configuration(const QString& folder);

private:
    QTemporaryDir _folder;
    QProcess _daemon;
    QString _address;
    QString _error;
    QStringList _connections;
};

}  // namespace testsupport
