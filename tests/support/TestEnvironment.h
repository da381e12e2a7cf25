// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace testsupport {

// Points HOME, the XDG folders and the runtime folder at folders below `root`, so that nothing
// the process writes reaches the real home folder, and leaves the process without a session
// bus; call before the Qt application is made.
void usePrivateHome(const QString& root);

// The private folder that stands in for the user's home during a test run.
QString homeFolder();

// The folder `name` below the private home, made when missing (a second call with the same
// name finds what the first left there); removed with the home at exit.
QString makeScratchFolder(const QString& name);

// Writes `content` to `path`, making the parent folders first; false when that fails.
bool writeFile(const QString& path, const QByteArray& content);
// The bytes of the file at `path`; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Copies the folder `source` with everything below it to `target`, making it; false when
// anything could not be copied.
bool copyFolder(const QString& source, const QString& target);

// Pumps the Qt event loop until `done` returns true or `timeoutMs` passes.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace testsupport
