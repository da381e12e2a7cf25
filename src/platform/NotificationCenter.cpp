// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NotificationCenter.h"

#include "platform/MainThread.h"

#include <algorithm>

namespace platform {

// Keeps a mutex-guarded list of observers and delivers a notification to those whose name and
// sender filters match. Posting copies the matches under the lock, releases it, then calls the
// handlers one after another on the posting thread, in order of registration. The main-thread
// forms post directly when already there and otherwise go through runOnMainThread. Ids given out
// at registration serve both for removal and for the check made just before a handler runs.
NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QString& name, const QVariant& sender,
                                                               Handler handler, QObject* context)
{
    QMutexLocker lock(&_mutex);
    const ObserverId id = _nextId++;
    // hasContext is stored separately because the QPointer turns null when the context dies, which
    // would otherwise look the same as an observer registered without one.
    _observers.push_back({id, name, sender, std::move(handler), context != nullptr, context});
    if (context) {
        QObject::connect(context, &QObject::destroyed, &_connectionGuard, [this, id] { removeObserver(id); });
    }
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    QMutexLocker lock(&_mutex);
    std::erase_if(_observers, [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::removeObserversOf(QObject* context)
{
    QMutexLocker lock(&_mutex);
    std::erase_if(_observers, [context](const Observer& o) { return o.context == context; });
}

bool NotificationCenter::matches(const Observer& observer, const Notification& notification) const
{
    if (!observer.name.isEmpty() && observer.name != notification.name)
        return false;
    // A dead context rules the observer out even if its removal has not run yet.
    if (observer.hasContext && observer.context.isNull())
        return false;
    return !observer.sender.isValid() || observer.sender == notification.object;
}

// Takes the lock anew for each target, so the lock must not be held by the caller; the mutex is
// not recursive.
bool NotificationCenter::isRegistered(ObserverId id) const
{
    QMutexLocker lock(&_mutex);
    return std::any_of(_observers.begin(), _observers.end(), [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::postNotification(const Notification& notification)
{
    // Handlers run without the lock, on a copy, so that they may add or remove observers;
    // one removed by an earlier handler of this post is skipped.
    std::vector<Observer> targets;
    {
        QMutexLocker lock(&_mutex);
        for (const Observer& observer : _observers) {
            if (matches(observer, notification))
                targets.push_back(observer);
        }
    }
    // An observer added by a handler is not in the copy and first hears the next post.
    for (const Observer& observer : targets) {
        if (isRegistered(observer.id) && !(observer.hasContext && observer.context.isNull()))
            observer.handler(notification);
    }
}

void NotificationCenter::postNotificationName(const QString& name, const QVariant& object, const std::any& payload)
{
    postNotification({name, object, payload});
}

void NotificationCenter::postNotificationOnMainThread(const Notification& notification, bool waitUntilDone)
{
    // Off the main thread the notification always goes out through the default centre.
    if (isMainThread()) {
        postNotification(notification);
        return;
    }
    // The lambda holds its own copy, since without waiting the caller's notification may be gone
    // when the work runs.
    runOnMainThread([notification] { defaultCenter().postNotification(notification); }, waitUntilDone);
}

void NotificationCenter::postNotificationNameOnMainThread(const QString& name, const QVariant& object,
                                                          const std::any& payload, bool waitUntilDone)
{
    postNotificationOnMainThread({name, object, payload}, waitUntilDone);
}

}  // namespace platform
