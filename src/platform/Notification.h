// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

#include <any>

namespace platform {

// One broadcast message: a name, the object it concerns (usually the sender) and what it
// carries. A notice that carries something is posted and observed through its
// TypedNotification, which puts its payload struct here and reads it back.
struct Notification {
    QString name;
    QVariant object;
    std::any payload = {};
};

// Wraps a pointer as a notification object, so that observers can filter on the sender.
template <typename T>
QVariant notificationObject(T* sender)
{
    return QVariant::fromValue(static_cast<const void*>(sender));
}

}  // namespace platform
