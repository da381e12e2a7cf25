// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The scratch folder `name` (below the private home) as the system's temporary folder (TMPDIR,
// which QDir::tempPath follows) while the object lives; the one before comes back after.
class PrivateTemporaryFolder {
public:
    explicit PrivateTemporaryFolder(const QString& name);
    ~PrivateTemporaryFolder();
    PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;

    const QString& path() const { return _path; }

private:
    QString _path;
    bool _wasSet;
    QByteArray _before;
};

}  // namespace testsupport
