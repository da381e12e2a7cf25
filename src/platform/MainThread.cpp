// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <future>
#include <memory>
#include <new>
#include <utility>

namespace platform {

namespace {

// Qt's event queue hands work over to the main thread under Qt's own locks, which the thread
// sanitizer cannot see (Qt is not instrumented). A release after the work is made and an
// acquire before it is looked at say that what the poster did before comes first, so that the
// sanitizer checks the work instead of reporting everything the poster handed over.
std::atomic<unsigned> handedOver{0};

// Work on its way to the main thread.
class QueuedWork final : public QEvent {
public:
    QueuedWork(std::function<void()> work, std::unique_ptr<std::promise<void>> done)
        : QEvent(kind()), _work(std::move(work)), _done(std::move(done))
    {
    }

    // A waiting poster goes on when the work has run, or when the event is dropped unrun
    // (the application ended first): the promise then breaks.
    void run()
    {
        _work();
        if (_done)
            _done->set_value();
    }

    // Allocated by Qt, as Qt's own posted events are: event filters of the whole application
    // look at each event before it arrives, and the sanitizer would take their look for a race
    // with an allocation made by the poster.
    static void* operator new(std::size_t size)
    {
        void* memory = qMallocAligned(size, alignof(QueuedWork));
        if (!memory)
            throw std::bad_alloc();
        return memory;
    }
    static void operator delete(void* memory) { qFreeAligned(memory); }

    static QEvent::Type kind()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

private:
    std::function<void()> _work;
    std::unique_ptr<std::promise<void>> _done;  // set when the poster waits
};

// Runs the queued work on the main thread, where it lives.
class QueuedWorkRunner final : public QObject {
public:
    bool event(QEvent* event) override
    {
        handedOver.load(std::memory_order_acquire);
        if (event->type() != QueuedWork::kind())
            return QObject::event(event);
        static_cast<QueuedWork*>(event)->run();
        return true;
    }
};

QObject* runner()
{
    static QueuedWorkRunner* const made = [] {
        auto* runner = new QueuedWorkRunner;
        runner->moveToThread(QCoreApplication::instance()->thread());
        return runner;
    }();
    return made;
}

void post(std::function<void()> work, std::unique_ptr<std::promise<void>> done)
{
    // Once the application is gone no main thread runs queued work: a worker still finishing
    // at exit (a thumbnail arriving) hands over nothing.
    if (!QCoreApplication::instance()) {
        if (done)
            done->set_value();
        return;
    }
    auto* queued = new QueuedWork(std::move(work), std::move(done));
    handedOver.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(runner(), queued);
}

}  // namespace

bool isMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void runOnMainThread(std::function<void()> work, bool waitUntilDone)
{
    if (isMainThread()) {
        work();
        return;
    }
    if (!waitUntilDone) {
        post(std::move(work), nullptr);
        return;
    }
    auto done = std::make_unique<std::promise<void>>();
    const std::future<void> ran = done->get_future();
    post(std::move(work), std::move(done));
    ran.wait();
}

void postToMainThread(std::function<void()> work)
{
    post(std::move(work), nullptr);
}

}  // namespace platform
