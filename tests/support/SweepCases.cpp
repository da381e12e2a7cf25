// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SweepCases.h"

#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Plants folders that a sweep of leftovers must keep or remove, and checks them afterwards. The
// constructor plants the basic cases, plantMounts() can add mounted ones before the sweep, and
// expectSwept() belongs after it, reading the paths that the first two recorded. The destructor
// ends the lock's holder and detaches the mounts.
bool isLockedElsewhere(const QString& path)
{
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK; other errors do not count
    // as locked. A lock won here goes again with the close.
    const bool locked = folder >= 0 && ::flock(folder, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (folder >= 0)
        ::close(folder);
    return locked;
}

SweepCases::SweepCases(const QString& folder, const QString& prefix, const QStringList& files)
    : _folder(folder), _prefix(prefix), _files(files), _ended(endedProcessId())
{
    // Differs from the prefix in case only: "Editor-" gives "editor-", and "editor-" gives
    // "EDITOR-".
    const QString otherCase = prefix.toLower() != prefix ? prefix.toLower() : prefix.toUpper();
    _kept << plant(otherCase + QString::number(_ended) + QStringLiteral("-Ab12Cd")) << plant(prefix + "copy01")
          << plant(exactName(QStringLiteral("Ab12Cd")) + QStringLiteral("-old"))
          << plant(exactName(QStringLiteral("Op3n00")), 0755) << plant(QStringLiteral("the user's own"));
    // Points at the folder planted last, "the user's own", so a sweep that followed the link would
    // lose files that expectSwept() looks for.
    const QString link = _folder + QLatin1Char('/') + exactName(QStringLiteral("L1nk00"));
    EXPECT_TRUE(QFile::link(_kept.last(), link));
    const QString used = plant(exactName(QStringLiteral("Us3d00")));
    _kept << used;
    _locker.start(QStringLiteral("flock"), {used, QStringLiteral("sleep"), QStringLiteral("600")});
    // flock takes the lock some time after its start; without the wait, a sweep could find the
    // folder unlocked.
    EXPECT_TRUE(waitUntil([&] { return isLockedElsewhere(used); })) << "flock took no lock of " << used.toStdString();
    _leftover = plant(exactName(QStringLiteral("Left00")));
}

SweepCases::~SweepCases()
{
    _locker.kill();
    _locker.waitForFinished();
    // Newest first, as a later mount may lie within an earlier one.
    for (auto point = _mountPoints.crbegin(); point != _mountPoints.crend(); ++point)
        ::umount2(QFile::encodeName(*point).constData(), MNT_DETACH);
}

void SweepCases::plantMounts()
{
    // One mount sits on an exactly named folder itself, two lie inside another such folder.
    // Mounting needs the rights that rerunWithPrivateMounts() provides.
    const QString point = _folder + QLatin1Char('/') + exactName(QStringLiteral("M0unt0"));
    const QString holder = plant(exactName(QStringLiteral("Mnts00")));
    const QString source = plant(QStringLiteral("the user's bound folder"));
    EXPECT_TRUE(QDir().mkdir(point) && QDir().mkdir(holder + "/disk") && QDir().mkdir(holder + "/bound"));
    mount({}, point, false);
    mount({}, holder + "/disk", false);
    mount(source, holder + "/bound", true);
    // Written after mounting, so the files lie on the mounted file systems and not hidden beneath
    // them.
    for (const QString& mounted : {point, holder + "/disk"}) {
        for (const QString& file : _files)
            EXPECT_TRUE(writeFile(mounted + QLatin1Char('/') + file, file.toUtf8()));
    }
    // The bound folder is checked at its source, where a deletion through the bind mount would
    // show.
    _mounted << point << holder + "/disk" << source;
}

void SweepCases::expectSwept() const
{
    for (const QString& kept : _kept + _mounted) {
        for (const QString& file : _files)
            EXPECT_EQ(readFile(kept + QLatin1Char('/') + file), file.toUtf8()) << "lost from " << kept.toStdString();
    }
    EXPECT_TRUE(QFileInfo(_folder + QLatin1Char('/') + exactName(QStringLiteral("L1nk00"))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(_leftover)) << _leftover.toStdString() << " is still there";
}

QString SweepCases::plant(const QString& name, int mode)
{
    QString path = _folder + QLatin1Char('/') + name;
    EXPECT_TRUE(QDir().mkpath(path));
    for (const QString& file : _files)
        EXPECT_TRUE(writeFile(path + QLatin1Char('/') + file, file.toUtf8()));
    // Set explicitly because the mode mkpath() gives depends on the umask.
    EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
    return path;
}

QString SweepCases::exactName(const QString& random) const
{
    return _prefix + QString::number(_ended) + QLatin1Char('-') + random;
}

void SweepCases::mount(const QString& source, const QString& target, bool bind)
{
    const int mounted = bind ? ::mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(),
                                       nullptr, MS_BIND, nullptr)
                             : ::mount("tmpfs", QFile::encodeName(target).constData(), "tmpfs", 0, "size=1m,mode=0700");
    EXPECT_EQ(mounted, 0) << "cannot mount on " << target.toStdString() << ": " << std::strerror(errno);
    // Only mounts that succeeded are recorded, so the destructor detaches nothing else.
    if (mounted == 0)
        _mountPoints << target;
}

}  // namespace testsupport
