// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace playback {

// A thread of its own that runs the jobs posted to it one after another, in posting order.
// The thread owns the queue: finishing never waits for it, so a job may hold what it needs
// (the owner of the queue too) and the queue may go away while its last jobs still run.
class SerialQueue {
public:
    SerialQueue();
    // Finishes the queue.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Queues `job` from any thread; ignored once finish() has begun.
    void post(std::function<void()> job);
    // Lets the thread run what is queued and end on its own; returns at once. Later calls do
    // nothing. Safe from a job.
    void finish();

    // Waits until the threads of every finished queue have ended, at most `bound`; true when
    // they have. The program waits on it before it ends, while the application still runs.
    static bool waitForAll(std::chrono::milliseconds bound);

private:
    struct Jobs;
    static void run(std::shared_ptr<Jobs> jobs);

    const std::shared_ptr<Jobs> _jobs;
};

}  // namespace playback
