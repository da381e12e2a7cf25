// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace platform {

// True on the thread that runs the Qt application's event loop (the main thread). Without a
// Qt application every thread counts as the main thread, so work runs at once.
bool isMainThread();

// Runs `work` on the main thread: at once when called there, otherwise as a queued call,
// blocking until it has run when `waitUntilDone` is set.
void runOnMainThread(std::function<void()> work, bool waitUntilDone);

// Queues `work` for the main thread's event loop, also when called there. Unlike a queued
// QMetaObject::invokeMethod from another thread, the hand-over is one the thread sanitizer sees.
void postToMainThread(std::function<void()> work);

}  // namespace platform
