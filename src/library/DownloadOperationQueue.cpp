// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/DownloadOperationQueue.h"

#include "library/DownloadOperation.h"

#include <QThread>

// Runs operations on worker threads while its own bookkeeping stays on the main thread. An added
// operation joins the waiting list, startWaiting moves it to a free place with its own thread, and
// the end of that thread frees the place for the next one. A width below 1 is raised to 1, since
// with 0 nothing would ever start.
DownloadOperationQueue::DownloadOperationQueue(int width, QObject* parent) : QObject(parent), _width(qMax(1, width)) {}

// Cancelling first lets the running operations return early, which shortens the blocking wait.
DownloadOperationQueue::~DownloadOperationQueue()
{
    cancelAllOperations();
    waitUntilAllOperationsAreFinished();
}

void DownloadOperationQueue::addOperation(const std::shared_ptr<DownloadOperation>& operation)
{
    _waiting.push_back(operation);
    startWaiting();
}

QList<std::shared_ptr<DownloadOperation>> DownloadOperationQueue::operations() const
{
    QList<std::shared_ptr<DownloadOperation>> all;
    for (const Running& running : _running)
        all.append(running.operation);
    for (const auto& operation : _waiting)
        all.append(operation);
    return all;
}

void DownloadOperationQueue::startWaiting()
{
    while (int(_running.size()) < _width && !_waiting.empty()) {
        std::shared_ptr<DownloadOperation> operation = _waiting.front();
        _waiting.pop_front();
        if (operation->isCancelled())
            continue;
        // The lambda holds its own shared pointer, so the operation lives as long as its thread
        // needs it.
        QThread* thread = QThread::create([operation] { operation->main(); });
        thread->setObjectName(QStringLiteral("download"));
        _running.push_back({operation, thread});
        // Connected before the start, so that even a very short run is noticed.
        connect(thread, &QThread::finished, this, [this, thread] { operationEnded(thread); });
        thread->start();
    }
}

void DownloadOperationQueue::operationEnded(QThread* thread)
{
    // Operations may end in any order, so the entry is found by its thread.
    for (auto it = _running.begin(); it != _running.end(); ++it) {
        if (it->thread == thread) {
            _running.erase(it);
            thread->deleteLater();
            break;
        }
    }
    startWaiting();
}

void DownloadOperationQueue::cancelAllOperations()
{
    // operations() returns a copy, so the loop does not depend on the queue's own lists.
    for (const auto& operation : operations())
        operation->cancel();
}

void DownloadOperationQueue::waitUntilAllOperationsAreFinished()
{
    _waiting.clear();
    for (const Running& running : _running)
        running.thread->wait();
    // The threads' ends are not handled any more: this queue is done with them.
    for (const Running& running : _running) {
        disconnect(running.thread, nullptr, this, nullptr);
        delete running.thread;
    }
    _running.clear();
}
