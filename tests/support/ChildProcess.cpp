// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace testsupport {

QProcessEnvironment environmentWith(const QStringList& entries)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : entries)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    return environment;
}

ProcessResult runProcess(const QString& program, const QStringList& arguments, const QStringList& environment,
                         int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environmentWith(environment));
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, QString::fromUtf8(process.readAllStandardOutput()),
                QStringLiteral("did not end: ") + process.errorString() + QLatin1Char('\n')
                    + QString::fromUtf8(process.readAllStandardError())};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

ProcessResult runOrFail(const QString& program, const QStringList& arguments, const QStringList& environment)
{
    ProcessResult result = runProcess(program, arguments, environment);
    if (!result.succeeded())
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString() << " failed ("
                      << result.exitCode << "): " << result.errors.toStdString();
    return result;
}

}  // namespace testsupport
