// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PrivateTemporaryFolder.h"

#include "support/TestEnvironment.h"

#include <QFile>

namespace testsupport {

namespace {

// The constructor notes TMPDIR's state before overwriting it, and the destructor puts that state
// back, so nested objects must go in reverse order.
constexpr char kTemporaryFolder[] = "TMPDIR";

}  // namespace

PrivateTemporaryFolder::PrivateTemporaryFolder(const QString& name)
    : _path(makeScratchFolder(name)), _wasSet(qEnvironmentVariableIsSet(kTemporaryFolder)),
      _before(qgetenv(kTemporaryFolder))
{
    qputenv(kTemporaryFolder, QFile::encodeName(_path));
}

PrivateTemporaryFolder::~PrivateTemporaryFolder()
{
    // Unset and empty both read as an empty array, so _wasSet tells them apart.
    if (_wasSet)
        qputenv(kTemporaryFolder, _before);
    else
        qunsetenv(kTemporaryFolder);
}

}  // namespace testsupport
