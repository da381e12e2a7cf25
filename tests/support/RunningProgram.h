// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace testsupport {

// A program started in the background (in this process's environment plus `environment`),
// killed when still running at destruction.
class RunningProgram {
public:
    RunningProgram(const QString& program, const QStringList& arguments = {}, const QStringList& environment = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool isRunning() const { return _process.state() == QProcess::Running; }
    qint64 processId() const { return _process.processId(); }
    bool waitForEnd(int timeoutMs = 60000);
    // Ended by itself with status 0.
    bool endedWell() const;
    void signal(int number);
    // What it wrote (both channels) since the last call, and how it ended when it has.
    std::string output();

private:
    QProcess _process;
};

}  // namespace testsupport
