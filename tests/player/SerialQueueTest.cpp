// SPDX-License-Identifier: GPL-3.0-or-later
// The player's command queue: a job that waits for quiet gives way as soon as another job is
// posted, and goes on when none is.

#include "player/SerialQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace std::chrono_literals;

TEST(SerialQueue, AJobWaitingForQuietGivesWayToTheNextJobAndGoesOnWithoutOne)
{
    playback::SerialQueue queue;
    std::promise<bool> quietWithNothingPosted;
    queue.post([&] { quietWithNothingPosted.set_value(queue.staysIdle(10ms)); });
    EXPECT_TRUE(quietWithNothingPosted.get_future().get());

    // The first job waits far longer than the test lasts, unless the second one ends its wait.
    std::promise<void> waiting;
    std::promise<bool> quietWithAJobPosted;
    queue.post([&] {
        waiting.set_value();
        quietWithAJobPosted.set_value(queue.staysIdle(1h));
    });
    waiting.get_future().wait();
    std::promise<void> ran;
    queue.post([&] { ran.set_value(); });
    EXPECT_FALSE(quietWithAJobPosted.get_future().get());
    ran.get_future().wait();
}
