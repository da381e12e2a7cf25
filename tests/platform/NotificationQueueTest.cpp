// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NotificationCenter.h"
#include "platform/NotificationQueue.h"
#include "support/TestEnvironment.h"

#include <ostream>
#include <gtest/gtest.h>

#include <QThread>

using platform::Notification;
using platform::NotificationCenter;
using platform::NotificationQueue;

namespace {

// Checks when queued notifications go out and which of them merge. Enqueuing only stores them; the
// event loop, run here by waitUntil, hands them to the centre, whose observer counts the posts.
// The mask decides whether name, sender or both must match for a repeat to merge, while PostNow
// skips the wait. The last test enqueues from a worker through the default queue and expects
// delivery on the main thread.
struct Case {
    unsigned mask;
    int expectedPosts;  // of three enqueues: (A, s1), (A, s2), (A, s1)

    friend void PrintTo(const Case& c, std::ostream* out) { *out << "mask " << c.mask; }
};

class Coalescing : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(Coalescing, MergesRepeatsByMask)
{
    NotificationCenter center;
    NotificationQueue queue(center);
    int posts = 0;
    center.addObserver("A", {}, [&](const Notification&) { ++posts; });
    // Two variables only for their distinct addresses, which serve as the senders.
    const int s1 = 0, s2 = 0;
    queue.enqueueNotification({"A", platform::notificationObject(&s1), {}}, NotificationQueue::PostASAP,
                              GetParam().mask);
    queue.enqueueNotification({"A", platform::notificationObject(&s2), {}}, NotificationQueue::PostASAP,
                              GetParam().mask);
    queue.enqueueNotification({"A", platform::notificationObject(&s1), {}}, NotificationQueue::PostASAP,
                              GetParam().mask);
    EXPECT_EQ(posts, 0);  // nothing is delivered before the event loop runs
    ASSERT_TRUE(testsupport::waitUntil([&] { return queue.pendingCount() == 0; }));
    EXPECT_EQ(posts, GetParam().expectedPosts);
}

// For (A, s1), (A, s2), (A, s1): without merging 3 posts go out; by name alone all three are one;
// by sender the two from s1 merge, leaving 2; by both, (A, s1) still repeats, so again 2.
INSTANTIATE_TEST_SUITE_P(
    Masks, Coalescing,
    ::testing::Values(Case{NotificationQueue::NoCoalescing, 3}, Case{NotificationQueue::CoalescingOnName, 1},
                      Case{NotificationQueue::CoalescingOnSender, 2},
                      Case{NotificationQueue::CoalescingOnName | NotificationQueue::CoalescingOnSender, 2}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Mask" + std::to_string(info.param.mask); });

TEST(NotificationQueue, PostNowDeliversAtOnceAndDropsQueuedRepeat)
{
    NotificationCenter center;
    NotificationQueue queue(center);
    int posts = 0;
    center.addObserver("A", {}, [&](const Notification&) { ++posts; });
    queue.enqueueNotification({"A", {}, {}}, NotificationQueue::PostWhenIdle);
    // The queued idle notification matches this one and is dropped, so the count is 1 rather than
    // 2, and the queue is empty without the event loop having run.
    queue.enqueueNotification({"A", {}, {}}, NotificationQueue::PostNow);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(queue.pendingCount(), 0);
}

TEST(NotificationQueue, EnqueueFromWorkerIsDeliveredOnMainThread)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Ends the observer on the shared default centre when the test returns, before its captured
    // locals could be used again.
    QObject context;
    int posts = 0;
    QThread* deliveredOn = nullptr;
    center.addObserver(
        "FromWorker", {},
        [&](const Notification&) {
            ++posts;
            deliveredOn = QThread::currentThread();
        },
        &context);
    std::unique_ptr<QThread> worker(QThread::create([] {
        for (int i = 0; i < 5; ++i)
            NotificationQueue::enqueueNotificationOnMainThread({"FromWorker", {}, {}}, NotificationQueue::PostASAP);
    }));
    worker->start();
    // Joining before the event loop runs is possible because the worker only hands over its
    // notifications and does not wait for their delivery.
    worker->wait();
    // An empty queue alone proves nothing, since it is also empty before the hand-overs have
    // reached it; hence the check for a post as well.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return posts > 0 && NotificationQueue::defaultQueue().pendingCount() == 0; }));
    // The five are equal and may merge, and how many do depends on when the queue is emptied, so
    // only the range is fixed.
    EXPECT_GE(posts, 1);
    EXPECT_LE(posts, 5);
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}
