// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

// How a program run to its end went.
struct ProcessResult {
    int exitCode = -1;  // -1 when it did not start, crashed or ran out of time
    QString output;     // its standard output
    QString errors;     // its standard error, or why it did not end
    bool succeeded() const { return exitCode == 0; }
};

// This process's environment with `entries` ("NAME=value") set over it.
QProcessEnvironment environmentWith(const QStringList& entries);

// What the child does after the fork, before it starts the program (a limit it sets, say).
using ChildSetUp = std::function<void()>;

// Runs `program` with `arguments` and `environment` ("NAME=value" entries, added to this
// process's own) to its end, killing it after `timeoutMs`.
ProcessResult runProcess(const QString& program, const QStringList& arguments, const QStringList& environment = {},
                         int timeoutMs = 60000, const ChildSetUp& setUp = {});

// The same; a test failure naming the command and its errors when it does not end with 0.
ProcessResult runOrFail(const QString& program, const QStringList& arguments, const QStringList& environment = {},
                        const ChildSetUp& setUp = {});

// Runs the tests `filter` of this test program again in a child whose address space is limited
// to `bytes` (setrlimit after the fork), with `environment`; a test failure when they fail or
// the child dies (as it does when an allocation fails).
ProcessResult runTestsWithAddressSpaceLimit(const QString& filter, quint64 bytes, const QStringList& environment);

// Runs the current test again, alone, in a child of this test program with `environment` set
// ("NAME=value" entries), started through `wrapper` (a program and its first arguments) when
// one is given. A test failure saying where it ran (`where`) unless the child ran that one test
// and passed it.
void rerunCurrentTest(const QString& where, const QStringList& environment, const QStringList& wrapper = {},
                      int timeoutMs = 120'000);

// Runs the current test again in a child of this test program, given `value`, and waits for
// its end (rerunCurrentTest, with `wrapper`). The test, when valueFromParent() gives a value,
// does there what another process is to do, such as another copy of the program.
void rerunWithValue(const QString& value, const QStringList& wrapper = {});
// In a child started with rerunWithValue: its value; empty anywhere else.
QString valueFromParent();

// The number of a process that has ended (and that no running process has).
qint64 endedProcessId();

}  // namespace testsupport
