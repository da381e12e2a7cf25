// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PrivateMounts.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace testsupport {

namespace {

// Set in the child, which runs the test's own lines.
constexpr char kInChild[] = "EDITOR_TEST_PRIVATE_MOUNTS";

}  // namespace

bool rerunWithPrivateMounts()
{
    if (qEnvironmentVariableIsSet(kInChild))
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(test->name());
    const ProcessResult child =
        runProcess(QStringLiteral("unshare"),
                   {QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                    QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + name},
                   {QString::fromLatin1(kInChild) + QStringLiteral("=1")}, 120'000);
    EXPECT_TRUE(child.succeeded() && child.output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        << "the test in a mount namespace of its own ended with " << child.exitCode << ":\n"
        << child.output.toStdString() << child.errors.toStdString();
    return true;
}

}  // namespace testsupport
