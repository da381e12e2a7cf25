// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// One broadcast message: a name, the object it concerns (the sender, or a value such as the
// edited flag) and optional user information.
struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Wraps a pointer as a notification object, so that observers can filter on the sender.
template <typename T>
QVariant notificationObject(T* sender)
{
    return QVariant::fromValue(static_cast<const void*>(sender));
}

}  // namespace platform
