// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets (tests/*/*Fuzz.cpp) share: a check that fails ends the run, which
// libFuzzer reports with the input that made it fail.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>

namespace fuzzsupport {

// Ends the run when `condition` does not hold.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Writes `bytes` as the whole file at `path`, or ends the run.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

}  // namespace fuzzsupport
