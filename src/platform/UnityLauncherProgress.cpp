// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UnityLauncherProgress.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QtDebug>

#include <algorithm>

namespace platform {
namespace {

// Any object path serves: the listeners match the interface and the member.
const QString kObjectPath = QStringLiteral("/com/canonical/unity/launcherentry/editor");

}  // namespace

const QString UnityLauncherProgress::kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");

UnityLauncherProgress::UnityLauncherProgress(const QDBusConnection& bus) : _bus(bus) {}

QString UnityLauncherProgress::applicationUri()
{
    const QString desktopFile = QGuiApplication::desktopFileName();
    return desktopFile.isEmpty() ? QString() : QStringLiteral("application://%1.desktop").arg(desktopFile);
}

void UnityLauncherProgress::setProgress(double fraction)
{
    // A fraction of 1.2 is sent as 1.0 and one of -0.1 as 0.0.
    update({{QStringLiteral("progress"), std::clamp(fraction, 0.0, 1.0)}, {QStringLiteral("progress-visible"), true}});
}

void UnityLauncherProgress::clear()
{
    update({{QStringLiteral("progress"), 0.0}, {QStringLiteral("progress-visible"), false}});
}

void UnityLauncherProgress::update(const QVariantMap& properties)
{
    const QString uri = applicationUri();
    // Either lack ends the call quietly, without a warning, since a desktop without such a dock is
    // no error.
    if (uri.isEmpty() || !_bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, kInterface, QStringLiteral("Update"));
    // The order matters to listeners: first the string, then the map, which Qt marshals as the
    // D-Bus types "s" and "a{sv}".
    signal.setArguments({uri, properties});
    // True means only that the message was queued; a signal has no reply that could tell whether a
    // dock took it.
    if (!_bus.send(signal))
        qWarning().noquote() << "the launcher progress could not be sent:" << _bus.lastError().message();
}

}  // namespace platform
