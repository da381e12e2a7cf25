// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <sys/resource.h>

namespace testsupport {

namespace {

// Set in a child started by rerunWithValue, to its value.
constexpr char kValueInChild[] = "EDITOR_TEST_VALUE_FROM_PARENT";

}  // namespace

QProcessEnvironment environmentWith(const QStringList& entries)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the first '=' splits an entry, so "A=b=c" sets A to "b=c"; an entry without one sets an
    // empty value.
    for (const QString& entry : entries)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    return environment;
}

ProcessResult runProcess(const QString& program, const QStringList& arguments, const QStringList& environment,
                         int timeoutMs, const ChildSetUp& setUp)
{
    QProcess process;
    process.setProcessEnvironment(environmentWith(environment));
    if (setUp)
        process.setChildProcessModifier(setUp);
    process.start(program, arguments);
    // This is also false when the program could not be started, so both cases end with -1.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed child to be gone, so that what it wrote until then can be read
        // below.
        process.waitForFinished();
        return {-1, QString::fromUtf8(process.readAllStandardOutput()),
                QStringLiteral("did not end: ") + process.errorString() + QLatin1Char('\n')
                    + QString::fromUtf8(process.readAllStandardError())};
    }
    // The exit code means nothing after a crash, so -1 stands in for it.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

ProcessResult runOrFail(const QString& program, const QStringList& arguments, const QStringList& environment,
                        const ChildSetUp& setUp)
{
    ProcessResult result = runProcess(program, arguments, environment, 60000, setUp);
    if (!result.succeeded())
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString() << " failed ("
                      << result.exitCode << "): " << result.errors.toStdString();
    return result;
}

void rerunCurrentTest(const QString& where, const QStringList& environment, const QStringList& wrapper, int timeoutMs)
{
    // Null outside a running test, so this may only be called from within one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(test->name());
    QStringList command = wrapper;
    // With the wrapper {"nice", "-n5"} the program run is nice, and the test program becomes one
    // of its arguments; with none, first() is the test program itself.
    command << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_filter=") + name;
    const ProcessResult child = runProcess(command.first(), command.mid(1), environment, timeoutMs);
    // An exit code of 0 is not enough: a child that skipped the test ends with 0 too, but reports
    // no passed test.
    EXPECT_TRUE(child.succeeded() && child.output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        << "the test " << where.toStdString() << " ended with " << child.exitCode << ":\n"
        << child.output.toStdString() << child.errors.toStdString();
}

void rerunWithValue(const QString& value, const QStringList& wrapper)
{
    // The child runs the same test from its beginning, so the test has to ask valueFromParent()
    // before it gets here, or each child would start another. An empty `value` cannot be told from
    // none.
    rerunCurrentTest(QStringLiteral("in another process"),
                     {QString::fromLatin1(kValueInChild) + QLatin1Char('=') + value}, wrapper);
}

QString valueFromParent()
{
    return qEnvironmentVariable(kValueInChild);
}

qint64 endedProcessId()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    // Read while the process is still known to QProcess, which resets the number to 0 once it has
    // seen the end.
    const qint64 pid = ended.waitForStarted() ? ended.processId() : 0;
    ended.waitForFinished();
    EXPECT_NE(pid, 0) << "cannot start true: " << ended.errorString().toStdString();
    return pid;
}

ProcessResult runTestsWithAddressSpaceLimit(const QString& filter, quint64 bytes, const QStringList& environment)
{
    return runOrFail(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter}, environment,
                     [bytes] {
                         // Soft and hard limit are the same, so an unprivileged child cannot raise
                         // it again. Set after the fork, it leaves this process unlimited and
                         // stays in force when the child starts the program.
                         const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
                         setrlimit(RLIMIT_AS, &limit);
                     });
}

}  // namespace testsupport
