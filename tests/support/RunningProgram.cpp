// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RunningProgram.h"

#include "support/ChildProcess.h"

#include <csignal>

namespace testsupport {

// Starts the program and waits until it runs or fails to start; the other methods read the state
// of that one process or act on it. A failed start is not reported here, and waitForEnd() then
// returns true at once.
RunningProgram::RunningProgram(const QString& program, const QStringList& arguments, const QStringList& environment)
{
    _process.setProcessEnvironment(environmentWith(environment));
    _process.setProcessChannelMode(QProcess::MergedChannels);
    _process.start(program, arguments);
    _process.waitForStarted();
}

RunningProgram::~RunningProgram()
{
    if (_process.state() != QProcess::NotRunning) {
        _process.kill();
        _process.waitForFinished();
    }
}

bool RunningProgram::waitForEnd(int timeoutMs)
{
    // waitForFinished() answers false for a process that has already ended, so the state is asked
    // first.
    return _process.state() == QProcess::NotRunning || _process.waitForFinished(timeoutMs);
}

bool RunningProgram::endedWell() const
{
    return _process.state() == QProcess::NotRunning && _process.exitStatus() == QProcess::NormalExit
           && _process.exitCode() == 0;
}

void RunningProgram::signal(int number)
{
    ::kill(pid_t(_process.processId()), number);
}

std::string RunningProgram::output()
{
    QString ending;
    // readAll() empties the buffer, but the ending is added at every call once the program has
    // stopped, such as "[status 0]".
    if (_process.state() == QProcess::NotRunning)
        ending = _process.exitStatus() == QProcess::CrashExit
                     ? QStringLiteral("\n[crashed]")
                     : QStringLiteral("\n[status %1]").arg(_process.exitCode());
    return (QString::fromLocal8Bit(_process.readAll()) + ending).toStdString();
}

}  // namespace testsupport
