// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace playback {

// A thread of its own that runs the jobs posted to it one after another, in posting order.
class SerialQueue {
public:
    SerialQueue();
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Queues `job` from any thread; ignored once finish() has begun.
    void post(std::function<void()> job);
    // From a job: waits up to `quiet` for another job to be posted; true when none was (nor
    // finish() called), so that work which may wait goes only while nothing else is asked.
    bool staysIdle(std::chrono::milliseconds quiet);
    // Runs what is queued, then ends the thread and joins it. Later calls return at once.
    // Never call it from a job.
    void finish();

private:
    void run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _finishing = false;
    std::thread _thread;
};

}  // namespace playback
