// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace bench {

// Runs the event loop for `milliseconds`, asleep whenever no event is due: a bench that polled
// instead would keep a processor core busy and skew what it measures on few cores.
inline void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop, asleep between events, until `done()` holds; it is asked again after
// every event, and at least every `checkMs` in case what it looks at changes on another thread.
template <class Done>
void runEventsUntil(Done done, int checkMs = 5)
{
    QTimer wake;  // its ticks end each wait
    wake.start(checkMs);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace bench
