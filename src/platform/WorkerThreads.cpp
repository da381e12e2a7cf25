// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WorkerThreads.h"

#include <QThreadPool>

#include <atomic>
#include <utility>

namespace platform {

namespace {

// Released once the work is made, acquired before it is looked at (see the header).
std::atomic<unsigned> handedOver{0};

}  // namespace

void runOnWorkerThread(std::function<void()> work)
{
    std::function<void()> job = [work = std::move(work)] {
        handedOver.load(std::memory_order_acquire);
        work();
    };
    handedOver.fetch_add(1, std::memory_order_release);
    QThreadPool::globalInstance()->start(std::move(job));
}

}  // namespace platform
