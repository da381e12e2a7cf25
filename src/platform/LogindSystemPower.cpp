// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LogindSystemPower.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QtDebug>

namespace platform {

// Each power request becomes one blocking D-Bus call to the login manager. The public methods
// differ only in the method name they give callManager, which turns the reply into an int result.
int LogindSystemPower::powerOff()
{
    return callManager(QStringLiteral("PowerOff"));
}

int LogindSystemPower::suspend()
{
    return callManager(QStringLiteral("Suspend"));
}

int LogindSystemPower::callManager(const QString& method)
{
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
    // "interactive" lets the policy agent ask the user for authorisation.
    const QDBusReply<void> reply = manager.call(method, true);
    if (reply.isValid())
        return 0;
    qWarning().noquote() << "login manager refused" << method << reply.error().message();
    // An error type of 0 would read as success to the caller, so it is replaced by Failed.
    const int type = reply.error().type();
    return type != 0 ? type : QDBusError::Failed;
}

}  // namespace platform
