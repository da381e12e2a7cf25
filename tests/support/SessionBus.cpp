// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SessionBus.h"

#include "support/TestEnvironment.h"

#include <QDir>

#include <atomic>

namespace testsupport {
namespace {

// `path` as a D-Bus address value: bytes other than letters, digits and "-_/.\\*" escaped.
QByteArray addressValue(const QString& path)
{
    QByteArray escaped;
    // Goes by UTF-8 bytes, so a character beyond ASCII gets one escape for each byte: a space
    // gives "%20", "é" gives "%c3%a9". The cast to unsigned char keeps such bytes from counting as
    // negative.
    for (const char c : path.toUtf8()) {
        if (QByteArrayView("-_/.\\*").contains(c) || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')
            || (c >= 'A' && c <= 'Z'))
            escaped += c;
        else
            escaped += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
    }
    return escaped;
}

}  // namespace

// The session bus's own rules (anyone may own any name, send to anyone and receive anything),
// but no service folders, so nothing is ever started on demand.
QByteArray SessionBus::configuration(const QString& folder)
{
    // The escaping also turns "&" and "<" into "%26" and "%3c", so the folder's path cannot break
    // the XML.
    return QByteArrayLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n  <type>session</type>\n  <listen>unix:dir=")
           + addressValue(folder)
           + QByteArrayLiteral(
               "</listen>\n  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
}

// Each failure leaves _address empty, which is what isRunning() tests, and puts the reason in
// _error.
SessionBus::SessionBus() : _folder(QDir::tempPath() + QStringLiteral("/editor-bus-XXXXXX"))
{
    const QString config = _folder.filePath(QStringLiteral("session.conf"));
    if (!writeFile(config, configuration(_folder.path()))) {
        _error = QStringLiteral("cannot write the bus configuration");
        return;
    }
    // With --nofork the daemon stays the process that _daemon started, so the destructor can stop
    // it. The configuration names only a folder to listen in, so the full address has to be read
    // from the daemon's output.
    _daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
    if (!_daemon.waitForStarted(5000)) {
        _error = QStringLiteral("dbus-daemon did not start: ") + _daemon.errorString();
        return;
    }
    // Output may come in pieces, so this waits for a whole line. It gives up when the daemon ends
    // or stays silent for 5 seconds.
    while (!_daemon.canReadLine() && _daemon.waitForReadyRead(5000)) {
    }
    _address = QString::fromUtf8(_daemon.readLine()).trimmed();
    if (_address.isEmpty())
        _error = QStringLiteral("dbus-daemon printed no address: ") + QString::fromUtf8(_daemon.readAllStandardError());
}

SessionBus::~SessionBus()
{
    // The connections are closed while the daemon still runs. It is then asked to end and killed
    // only after 5 seconds; the last wait collects a killed process.
    for (const QString& name : _connections)
        QDBusConnection::disconnectFromBus(name);
    _daemon.terminate();
    if (!_daemon.waitForFinished(5000))
        _daemon.kill();
    _daemon.waitForFinished(1000);
}

QDBusConnection SessionBus::connect()
{
    // Qt keeps connections by name for the whole process, and a name already in use would return
    // the older connection. The counter is therefore shared by all buses, not held in each.
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("test-session-bus-%1").arg(++serial);
    _connections.append(name);
    return QDBusConnection::connectToBus(_address, name);
}

}  // namespace testsupport
