// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Notification.h"

#include <QMutex>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace platform {

// Broadcasts notifications to observers registered by name and, optionally, by sender.
// Posting is synchronous on the calling thread; the *OnMainThread forms deliver on the main
// thread from any thread.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = quint64;

    static NotificationCenter& defaultCenter();

    // Registers `handler` for notifications named `name` (empty: every name) whose object
    // equals `sender` (invalid: any object). When `context` is given, the observer goes away
    // with it; the handler is then also never called after the context is destroyed.
    ObserverId addObserver(const QString& name, const QVariant& sender, Handler handler, QObject* context = nullptr);
    void removeObserver(ObserverId id);
    void removeObserversOf(QObject* context);

    void postNotification(const Notification& notification);
    void postNotificationName(const QString& name, const QVariant& object = {}, const std::any& payload = {});

    // Posts at once on the main thread; from another thread hands the notification to the
    // main thread, waiting for delivery only when `waitUntilDone` is set.
    void postNotificationOnMainThread(const Notification& notification, bool waitUntilDone);
    void postNotificationNameOnMainThread(const QString& name, const QVariant& object, const std::any& payload,
                                          bool waitUntilDone);

private:
    struct Observer {
        ObserverId id;
        QString name;
        QVariant sender;
        Handler handler;
        bool hasContext;
        QPointer<QObject> context;
    };

    bool matches(const Observer& observer, const Notification& notification) const;
    bool isRegistered(ObserverId id) const;

    QObject _connectionGuard;  // ends the context connections when the centre goes
    mutable QMutex _mutex;
    std::vector<Observer> _observers;
    ObserverId _nextId = 1;
};

}  // namespace platform
