// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace platform {

// Runs `work` on a thread of Qt's global thread pool (which the application waits for when it
// ends). Unlike QThreadPool::start itself, the hand-over is one the thread sanitizer sees: the
// pool hands work to a waiting thread under Qt's own locks, which it cannot see.
void runOnWorkerThread(std::function<void()> work);

}  // namespace platform
