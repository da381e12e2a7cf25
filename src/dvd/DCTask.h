// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DCError.h"

#include <QObject>
#include <QString>

#include <optional>

class DCTaskDelegate;
class QThread;

// Work that runs away from the thread that asked for it. The task belongs to the thread
// that created it (its creator thread, which must run an event loop); progress and the end
// reach the delegate there, in the order they were sent, always on a later turn of its
// event loop, whichever thread sent them. The delegate is not owned and must outlive the
// task.
class DCTask : public QObject {
    Q_OBJECT
public:
    explicit DCTask(DCTaskDelegate* delegate, QObject* parent = nullptr);

    DCTaskDelegate* delegate() const { return _delegate; }
    QThread* creatorThread() const { return thread(); }

    // The base does nothing and can neither pause nor cancel.
    virtual void run() {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void cancel() {}
    virtual bool canPause() const { return false; }
    virtual bool canCancel() const { return false; }
    virtual QString taskName() const { return {}; }

    // Safe on any thread; neither waits.
    void sendProgress(float percent);
    void sendFinishWithError(const std::optional<DCError>& error);

private:
    DCTaskDelegate* _delegate;
};
