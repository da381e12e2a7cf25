// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/DesktopKeyring.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

namespace sharing {

namespace {

// Writes, reads and deletes secrets by account name through qtkeychain jobs. Each method sets up a
// job on its stack and gives it to runJob, which waits in a local event loop for the job to
// finish. Timers and other events still run during that wait, so callers can be re-entered; only
// user input is held back.
Q_LOGGING_CATEGORY(lcKeyring, "editor.sharing.keyring")

// Runs `job` to its end; true when it succeeded.
bool runJob(QKeychain::Job& job)
{
    // A job deletes itself after finishing by default; these live on the caller's stack and are
    // still read after the loop.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A missing entry is an ordinary answer and is not logged, but the result is still false.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        qCInfo(lcKeyring) << "keyring:" << job.errorString();
    return job.error() == QKeychain::NoError;
}

}  // namespace

QString DesktopKeyring::serviceName()
{
    return QCoreApplication::applicationName() + QStringLiteral(" sign-in");
}

bool DesktopKeyring::write(const QString& account, const QByteArray& secret)
{
    QKeychain::WritePasswordJob job(serviceName());
    // Without the fallback, a write fails when no keyring can be used, rather than storing the
    // secret unencrypted.
    job.setInsecureFallback(false);
    job.setKey(account);
    job.setBinaryData(secret);
    return runJob(job);
}

std::optional<QByteArray> DesktopKeyring::read(const QString& account)
{
    QKeychain::ReadPasswordJob job(serviceName());
    job.setInsecureFallback(false);
    job.setKey(account);
    if (!runJob(job))
        return std::nullopt;
    return job.binaryData();
}

void DesktopKeyring::remove(const QString& account)
{
    QKeychain::DeletePasswordJob job(serviceName());
    job.setInsecureFallback(false);
    job.setKey(account);
    runJob(job);
}

}  // namespace sharing
