// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Notification.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <any>
#include <functional>
#include <utility>

namespace platform {

// A notification name bound to the struct it carries: posters hand over a `Payload`, observers
// receive one, and no key is spelt twice. A notice of this name posted without a `Payload`
// reaches none of its observers. The name is kept by reference, so a typed notification may
// be a constant made from a name defined in another file.
template <typename Payload>
class TypedNotification {
public:
    using Handler = std::function<void(const Payload&)>;

    constexpr explicit TypedNotification(const QString& name) : _name(name) {}

    const QString& name() const { return _name; }

    // The notification itself, for a NotificationQueue.
    Notification notification(const QVariant& object, const Payload& payload) const
    {
        return {_name, object, std::any(payload)};
    }

    void post(const QVariant& object, const Payload& payload,
              NotificationCenter& center = NotificationCenter::defaultCenter()) const
    {
        center.postNotification(notification(object, payload));
    }

    // From any thread; delivered on the main thread (see NotificationCenter).
    void postOnMainThread(const QVariant& object, const Payload& payload, bool waitUntilDone) const
    {
        NotificationCenter::defaultCenter().postNotificationOnMainThread(notification(object, payload), waitUntilDone);
    }

    // Observes this notice from `object` (invalid: any object); the observer goes with
    // `context` as NotificationCenter::addObserver says.
    NotificationCenter::ObserverId observe(const QVariant& object, Handler handler, QObject* context = nullptr,
                                           NotificationCenter& center = NotificationCenter::defaultCenter()) const
    {
        return center.addObserver(
            _name, object,
            [handler = std::move(handler)](const Notification& notification) {
                if (const Payload* payload = payloadOf(notification))
                    handler(*payload);
            },
            context);
    }

    // The payload a notification of this name carries; null when it carries none.
    static const Payload* payloadOf(const Notification& notification)
    {
        return std::any_cast<Payload>(&notification.payload);
    }

private:
    const QString& _name;
};

}  // namespace platform
