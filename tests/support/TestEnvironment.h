#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace testsupport {

// The private folder that stands in for the user's home during a test run.
QString homeFolder();

// A fresh folder below the private home, removed with the home at exit.
QString makeScratchFolder(const QString& name);

// Writes `content` to `path`, making the parent folders first; false when that fails.
bool writeFile(const QString& path, const QByteArray& content);

// Pumps the Qt event loop until `done` returns true or `timeoutMs` passes.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace testsupport
