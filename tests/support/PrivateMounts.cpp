// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PrivateMounts.h"

#include "support/ChildProcess.h"

#include <QtGlobal>

namespace testsupport {

namespace {

// Set in the child, which runs the test's own lines.
constexpr char kInChild[] = "EDITOR_TEST_PRIVATE_MOUNTS";

}  // namespace

bool rerunWithPrivateMounts()
{
    if (qEnvironmentVariableIsSet(kInChild))
        return false;
    rerunCurrentTest(QStringLiteral("in a mount namespace of its own"),
                     {QString::fromLatin1(kInChild) + QStringLiteral("=1")},
                     {QStringLiteral("unshare"), QStringLiteral("--map-root-user"), QStringLiteral("--mount")});
    return true;
}

}  // namespace testsupport
