// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/FacebookControlDelegate.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QThread>

namespace sharingtest {

// What the Facebook client told its page, written down, and whether it was told off the main
// thread.
class RecordingFacebookDelegate : public FacebookControlDelegate {
public:
    QStringList calls;
    QList<int> progress;
    bool offMainThread = false;

    void upLoadFacebookProcess(int percent) override
    {
        note();
        progress << percent;
    }
    void uploadFacebookSuccess() override { end(QStringLiteral("success")); }
    void uploadFacebookFailed() override { end(QStringLiteral("failed")); }
    void uploadFacebookAccessTokenExpired() override { end(QStringLiteral("expired")); }

private:
    void note() { offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread(); }
    void end(const QString& call)
    {
        note();
        calls << call;
    }
};

}  // namespace sharingtest
