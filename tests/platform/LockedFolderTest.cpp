// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own private folders: made locked, and removed without following a link or
// entering a mounted file system. The sweeps of the folders they name are tested where they
// run (saving folders, DVD work and staging folders), with testsupport::SweepCases.

#include "platform/LockedFolder.h"
#include "support/PrivateMounts.h"
#include "support/SweepCases.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// A new, empty scratch folder `name`.
QString emptyScratchFolder(const QString& name)
{
    QString folder = testsupport::makeScratchFolder(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// The folder is named for this process, private and locked while the object lives; when it
// goes, so does the folder with the tree in it, but nothing a link in it leads to.
TEST(LockedFolder, AMadeFolderIsPrivateLockedAndGoesWithItsTree)
{
    const QString parent = emptyScratchFolder(QStringLiteral("locked folder"));
    const QString outside = emptyScratchFolder(QStringLiteral("outside the locked folder"));
    ASSERT_TRUE(writeFile(outside + QStringLiteral("/kept"), "kept"));
    QString path;
    {
        const platform::LockedFolder folder = platform::LockedFolder::make(parent, QStringLiteral("Work-"));
        ASSERT_TRUE(folder.valid()) << std::strerror(folder.error());
        const QRegularExpression form(
            QStringLiteral("^Work-%1-[A-Za-z0-9]{6}$").arg(QCoreApplication::applicationPid()));
        EXPECT_TRUE(form.match(folder.name()).hasMatch()) << folder.name().toStdString();
        path = parent + QLatin1Char('/') + folder.name();
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        EXPECT_TRUE(testsupport::isLockedElsewhere(path));
        ASSERT_TRUE(writeFile(path + QStringLiteral("/a/b/c/file"), "mine"));
        ASSERT_TRUE(QFile::link(outside, path + QStringLiteral("/a/outside")));
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/kept"), path + QStringLiteral("/a/b/kept")));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readFile(outside + QStringLiteral("/kept")), "kept");
}

// What is mounted in the folder (a tmpfs, a bind mount of a folder of the same file system)
// stays with all it holds when the folder goes; what is the folder's own goes.
TEST(LockedFolder, NothingMountedInAFolderGoesWithIt)
{
    if (testsupport::rerunWithPrivateMounts())
        return;
    const QString parent = emptyScratchFolder(QStringLiteral("locked folder with mounts"));
    const QString source = emptyScratchFolder(QStringLiteral("bound into the locked folder"));
    ASSERT_TRUE(writeFile(source + QStringLiteral("/bound/file"), "bound"));
    QString path;
    {
        const platform::LockedFolder folder = platform::LockedFolder::make(parent, QStringLiteral("Work-"));
        ASSERT_TRUE(folder.valid()) << std::strerror(folder.error());
        path = parent + QLatin1Char('/') + folder.name();
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/disk")) && QDir().mkpath(path + QStringLiteral("/bind")));
        ASSERT_EQ(
            ::mount("tmpfs", QFile::encodeName(path + QStringLiteral("/disk")).constData(), "tmpfs", 0, "size=1m"), 0)
            << std::strerror(errno);
        ASSERT_EQ(::mount(QFile::encodeName(source).constData(),
                          QFile::encodeName(path + QStringLiteral("/bind")).constData(), nullptr, MS_BIND, nullptr),
                  0)
            << std::strerror(errno);
        ASSERT_TRUE(writeFile(path + QStringLiteral("/disk/inner/file"), "mounted"));
        ASSERT_TRUE(writeFile(path + QStringLiteral("/own/file"), "own"));
    }
    EXPECT_EQ(readFile(path + QStringLiteral("/disk/inner/file")), "mounted");
    EXPECT_EQ(readFile(source + QStringLiteral("/bound/file")), "bound");
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("/own")));
    for (const char* point : {"/disk", "/bind"})
        ::umount2(QFile::encodeName(path + QLatin1String(point)).constData(), MNT_DETACH);
}

}  // namespace
