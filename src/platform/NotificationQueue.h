// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Notification.h"

#include <QObject>
#include <QStringList>

#include <vector>

namespace platform {

class NotificationCenter;

// Holds notifications for later delivery through a centre, merging repeats of one
// notification (same name, same sender) into one post. Lives on the main thread.
class NotificationQueue {
public:
    enum PostingStyle { PostWhenIdle = 1, PostASAP = 2, PostNow = 3 };
    enum CoalesceMask : unsigned { NoCoalescing = 0, CoalescingOnName = 1, CoalescingOnSender = 2 };

    explicit NotificationQueue(NotificationCenter& center);
    static NotificationQueue& defaultQueue();

    // Drops queued notifications that match by the mask, then posts now or queues the new one.
    // `modes` is accepted for callers that name run-loop modes; delivery does not depend on it.
    void enqueueNotification(const Notification& notification, PostingStyle style,
                             unsigned coalesceMask = CoalescingOnName | CoalescingOnSender,
                             const QStringList& modes = {});

    // As above, from any thread: enqueued on the main thread's default queue.
    static void enqueueNotificationOnMainThread(const Notification& notification, PostingStyle style,
                                                unsigned coalesceMask = CoalescingOnName | CoalescingOnSender,
                                                const QStringList& modes = {});

    // Drops queued notifications that match by the mask.
    void dequeueNotificationsMatching(const Notification& notification, unsigned coalesceMask);

    int pendingCount() const { return static_cast<int>(_pending.size()); }

private:
    void scheduleFlush();
    void flush();

    NotificationCenter& _center;
    std::vector<Notification> _pending;
    bool _flushScheduled = false;
    QObject _timerContext;  // cancels a scheduled flush when the queue goes
};

}  // namespace platform
