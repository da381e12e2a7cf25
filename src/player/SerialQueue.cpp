// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/SerialQueue.h"

namespace playback {

// Runs posted jobs one at a time on a thread that starts with the object. One mutex guards the job
// list and the finishing flag, and one condition variable wakes both the idle loop and a job
// waiting in staysIdle().
SerialQueue::SerialQueue() : _thread([this] { run(); }) {}

SerialQueue::~SerialQueue()
{
    finish();
}

void SerialQueue::post(std::function<void()> job)
{
    {
        std::lock_guard guard(_mutex);
        if (_finishing)
            return;
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

bool SerialQueue::staysIdle(std::chrono::milliseconds quiet)
{
    std::unique_lock lock(_mutex);
    return !_wake.wait_for(lock, quiet, [this] { return _finishing || !_jobs.empty(); });
}

void SerialQueue::finish()
{
    {
        std::lock_guard guard(_mutex);
        _finishing = true;
    }
    _wake.notify_one();
    if (_thread.joinable())
        _thread.join();
}

void SerialQueue::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _finishing || !_jobs.empty(); });
            // Finishing alone does not end the loop: with two jobs still queued, both run and the
            // third pass returns.
            if (_jobs.empty())
                return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Called unlocked, so the job itself may use post() or staysIdle().
        job();
    }
}

}  // namespace playback
