// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NotificationQueue.h"

#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace platform {

// Collects notifications in _pending and posts them through the centre from the event loop.
// Enqueueing first drops queued matches, then either posts at once or appends and makes sure one
// zero-delay timer is running, whose flush delivers the whole batch in order. Of several repeats
// the last one survives, at its later place in the queue.
NotificationQueue::NotificationQueue(NotificationCenter& center) : _center(center) {}

NotificationQueue& NotificationQueue::defaultQueue()
{
    static NotificationQueue queue(NotificationCenter::defaultCenter());
    return queue;
}

void NotificationQueue::dequeueNotificationsMatching(const Notification& notification, unsigned coalesceMask)
{
    if (coalesceMask == NoCoalescing)
        return;
    // Each bit set adds a condition: with both, name and object must be equal; with
    // CoalescingOnName alone, the same name from another sender is dropped too.
    std::erase_if(_pending, [&](const Notification& queued) {
        if ((coalesceMask & CoalescingOnName) && queued.name != notification.name)
            return false;
        if ((coalesceMask & CoalescingOnSender) && queued.object != notification.object)
            return false;
        return true;
    });
}

void NotificationQueue::enqueueNotification(const Notification& notification, PostingStyle style, unsigned coalesceMask,
                                            const QStringList&)
{
    dequeueNotificationsMatching(notification, coalesceMask);
    if (style == PostNow) {
        _center.postNotification(notification);
        return;
    }
    _pending.push_back(notification);
    scheduleFlush();
}

void NotificationQueue::enqueueNotificationOnMainThread(const Notification& notification, PostingStyle style,
                                                        unsigned coalesceMask, const QStringList& modes)
{
    runOnMainThread([notification, style, coalesceMask,
                     modes] { defaultQueue().enqueueNotification(notification, style, coalesceMask, modes); },
                    false);
}

void NotificationQueue::scheduleFlush()
{
    // Without an application the flag stays false, so a later enqueue can still schedule the flush
    // for everything pending.
    if (_flushScheduled || QCoreApplication::instance() == nullptr)
        return;
    _flushScheduled = true;
    QTimer::singleShot(0, &_timerContext, [this] { flush(); });
}

void NotificationQueue::flush()
{
    // Resetting the flag and emptying _pending before posting lets handlers enqueue again: their
    // notifications wait for a new flush and do not disturb this loop.
    _flushScheduled = false;
    std::vector<Notification> due;
    due.swap(_pending);
    for (const Notification& notification : due)
        _center.postNotification(notification);
}

}  // namespace platform
