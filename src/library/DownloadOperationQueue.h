// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

#include <deque>
#include <memory>

class DownloadOperation;
class QThread;

// A queue of download operations, run in the order they were added, at most `width` at a
// time, each on a thread of its own. Main thread only.
class DownloadOperationQueue : public QObject {
    Q_OBJECT
public:
    explicit DownloadOperationQueue(int width, QObject* parent = nullptr);
    ~DownloadOperationQueue() override;

    int maxConcurrentOperationCount() const { return _width; }
    void addOperation(const std::shared_ptr<DownloadOperation>& operation);
    // The running operations, then the waiting ones, in order.
    QList<std::shared_ptr<DownloadOperation>> operations() const;
    void cancelAllOperations();
    // Blocks until every running operation has returned (the waiting ones are dropped).
    void waitUntilAllOperationsAreFinished();

private:
    struct Running {
        std::shared_ptr<DownloadOperation> operation;
        QThread* thread;
    };

    void startWaiting();
    void operationEnded(QThread* thread);

    int _width;
    std::deque<std::shared_ptr<DownloadOperation>> _waiting;
    std::deque<Running> _running;
};
