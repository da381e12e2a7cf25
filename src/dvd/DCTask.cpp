// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DCTask.h"

#include "dvd/DCTaskDelegate.h"

// Both senders copy their argument into a queued call on the task's own thread; the delegate is
// checked for null when that call runs, and calls still waiting when the task is destroyed are
// dropped.
DCTask::DCTask(DCTaskDelegate* delegate, QObject* parent) : QObject(parent), _delegate(delegate) {}

void DCTask::sendProgress(float percent)
{
    QMetaObject::invokeMethod(
        this,
        [this, percent] {
            if (_delegate != nullptr)
                _delegate->taskDidProgress(this, percent);
        },
        Qt::QueuedConnection);
}

void DCTask::sendFinishWithError(const std::optional<DCError>& error)
{
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            if (_delegate != nullptr)
                _delegate->taskDidFinish(this, error);
        },
        Qt::QueuedConnection);
}
