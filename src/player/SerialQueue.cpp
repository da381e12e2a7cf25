// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/SerialQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace playback {

namespace {

// The threads of the queues that finish and have not ended yet.
struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    int threads = 0;
};

// Never destroyed: a thread may end while the process exits.
Running& running()
{
    static auto* const threads = new Running;
    return *threads;
}

}  // namespace

struct SerialQueue::Jobs {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queued;
    bool finishing = false;
};

SerialQueue::SerialQueue() : _jobs(std::make_shared<Jobs>())
{
    std::thread([jobs = _jobs]() mutable {
        run(std::move(jobs));
        Running& threads = running();
        std::lock_guard guard(threads.mutex);
        --threads.threads;
        threads.ended.notify_all();
    }).detach();
}

SerialQueue::~SerialQueue()
{
    finish();
}

void SerialQueue::post(std::function<void()> job)
{
    {
        std::lock_guard guard(_jobs->mutex);
        if (_jobs->finishing)
            return;
        _jobs->queued.push_back(std::move(job));
    }
    _jobs->wake.notify_one();
}

void SerialQueue::finish()
{
    {
        std::lock_guard guard(_jobs->mutex);
        if (_jobs->finishing)
            return;
        _jobs->finishing = true;
        // Counted before the thread can see it: the thread ends only once it is finishing.
        std::lock_guard counting(running().mutex);
        ++running().threads;
    }
    _jobs->wake.notify_one();
}

bool SerialQueue::waitForAll(std::chrono::milliseconds bound)
{
    Running& threads = running();
    std::unique_lock lock(threads.mutex);
    return threads.ended.wait_for(lock, bound, [&threads] { return threads.threads == 0; });
}

void SerialQueue::run(std::shared_ptr<Jobs> jobs)
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(jobs->mutex);
            jobs->wake.wait(lock, [&jobs] { return jobs->finishing || !jobs->queued.empty(); });
            if (jobs->queued.empty())
                return;
            job = std::move(jobs->queued.front());
            jobs->queued.pop_front();
        }
        job();
    }
}

}  // namespace playback
