// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>

using platform::Notification;
using platform::NotificationCenter;

// Exercises the notification centre from simple matching to delivery across threads. Observers are
// matched by name and, if they gave one, by sender; they end by id or with their context object,
// even while a post is under way. The first tests use a centre of their own, while the worker test
// shares the default one and so depends on its context to clean up.
TEST(NotificationCenter, DeliversByNameAndSender)
{
    NotificationCenter center;
    int a = 0, b = 0;
    // Both hold 0 on purpose: senders are told apart by address, not by value.
    const int senderA = 0, senderB = 0;
    center.addObserver("Changed", platform::notificationObject(&senderA), [&](const Notification&) { ++a; });
    center.addObserver("Changed", {}, [&](const Notification&) { ++b; });

    center.postNotificationName("Changed", platform::notificationObject(&senderA));
    center.postNotificationName("Changed", platform::notificationObject(&senderB));
    center.postNotificationName("Other");

    // Of the three posts, only the first has both the name and senderA. The observer without a
    // sender takes both "Changed" posts, and "Other" reaches neither.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST(NotificationCenter, ObserverGoesAwayWithItsContext)
{
    NotificationCenter center;
    int calls = 0;
    auto* context = new QObject;
    center.addObserver(
        "N", {}, [&](const Notification&) { ++calls; }, context);
    center.postNotificationName("N");
    // Deleting the context is the only removal here; the id returned by addObserver is not used.
    delete context;
    center.postNotificationName("N");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, HandlerMayRemoveAnotherObserverDuringPost)
{
    NotificationCenter center;
    int second = 0;
    NotificationCenter::ObserverId secondId = 0;
    // The id is captured by reference because the second observer does not exist yet. By the time
    // of the post it is set, and the removal must already count for the delivery in progress.
    center.addObserver("N", {}, [&](const Notification&) { center.removeObserver(secondId); });
    secondId = center.addObserver("N", {}, [&](const Notification&) { ++second; });
    center.postNotificationName("N");
    EXPECT_EQ(second, 0);
}

// A post from a worker thread arrives on the main thread, with or without waiting, and a
// missing object stays missing.
class MainThreadPost : public ::testing::TestWithParam<bool> {};

TEST_P(MainThreadPost, ArrivesOnMainThread)
{
    const bool wait = GetParam();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The default centre outlives this test and the handler refers to local variables, so the
    // observer has to end with this object.
    QObject context;
    std::atomic<int> calls{0};
    QThread* deliveredOn = nullptr;
    // Starts out valid, so that finding it invalid later proves the handler stored the missing
    // object.
    QVariant deliveredObject = 42;
    int deliveredPayload = 0;
    center.addObserver(
        "WorkerDone", {},
        [&](const Notification& n) {
            deliveredOn = QThread::currentThread();
            deliveredObject = n.object;
            deliveredPayload = std::any_cast<int>(n.payload);
            // Atomic because the waiting worker reads it too, and raised last, when the other
            // values are already stored.
            ++calls;
        },
        &context);

    std::atomic<bool> returned{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        center.postNotificationNameOnMainThread("WorkerDone", {}, 7, wait);
        if (wait) {
            EXPECT_EQ(calls.load(), 1);  // delivered before the call returned
        }
        returned = true;
    }));
    worker->start();
    // Waiting here lets the main thread handle the post. Joining the worker first would deadlock
    // when it waits for delivery, as each thread would wait for the other.
    ASSERT_TRUE(testsupport::waitUntil([&] { return returned.load() && calls.load() == 1; }));
    worker->wait();

    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    EXPECT_FALSE(deliveredObject.isValid());
    EXPECT_EQ(deliveredPayload, 7);
}

INSTANTIATE_TEST_SUITE_P(WaitOrNot, MainThreadPost, ::testing::Bool());
