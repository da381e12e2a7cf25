// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>

namespace testsupport {

void usePrivateHome(const QString& root)
{
    const QByteArray path = root.toUtf8();
    setenv("HOME", path.constData(), 1);
    setenv("XDG_CONFIG_HOME", (path + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (path + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (path + "/.cache").constData(), 1);
    setenv("XDG_STATE_HOME", (path + "/.local/state").constData(), 1);
    // The runtime folder is made here, before its variable is set, and opened to its owner alone
    // (0700), the mode the XDG base directory rules ask of a runtime folder. mkpath makes `root`
    // too when it is missing.
    QDir().mkpath(root + QStringLiteral("/runtime"));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", (path + "/runtime").constData(), 1);
    // No session bus: the desktop's screen saver and file manager are out of reach; tests
    // that need a bus start a private one (SessionBus).
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path + "/runtime/no-bus").constData(), 1);
    // No optical drive is looked at: tests that need drives install a monitor of pseudo-drives.
    setenv("EDITOR_NO_DISC_DRIVES", "1", 1);
}

QString homeFolder()
{
    return QDir::homePath();
}

QString makeScratchFolder(const QString& name)
{
    QDir home(homeFolder());
    home.mkpath(QStringLiteral("scratch/") + name);
    return home.filePath(QStringLiteral("scratch/") + name);
}

bool writeFile(const QString& path, const QByteArray& content)
{
    // QFile makes a missing file but not a missing folder, so the parents come first. WriteOnly
    // empties a file that is there already.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool copyFolder(const QString& source, const QString& target)
{
    bool copied = QDir().mkpath(target);
    for (const QFileInfo& entry : QDir(source).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString destination = target + QLatin1Char('/') + entry.fileName();
        // The copy stands left of `&& copied`, so it runs even after an earlier entry failed: one
        // bad entry makes the result false but the rest is still copied. QFile::copy refuses a
        // target that exists, so copying onto an earlier copy gives false.
        copied =
            (entry.isDir() ? copyFolder(entry.filePath(), destination) : QFile::copy(entry.filePath(), destination))
            && copied;
    }
    return copied;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is asked before the clock, so one that holds already gives true even with a
    // timeout of 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Without this pause the loop would spin at full load while no events are waiting.
        QThread::msleep(1);
    }
    return true;
}

}  // namespace testsupport
