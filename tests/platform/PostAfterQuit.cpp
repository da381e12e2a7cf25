// SPDX-License-Identifier: GPL-3.0-or-later
// The program a test starts to hand work to the main thread from a worker after the
// application is gone, as a worker still finishing at exit does (MainThreadTest).

#include "platform/MainThread.h"

#include <QCoreApplication>

#include <thread>

int main(int argc, char** argv)
{
    {
        QCoreApplication app(argc, argv);
    }
    std::thread([] { platform::postToMainThread([] {}); }).join();
    return 0;
}
