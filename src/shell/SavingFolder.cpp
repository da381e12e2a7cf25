// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SavingFolder.h"

#include "model/core/GlobalData.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

// The start of the names of the saving folders of the file `name`.
QString prefixOf(const QString& name)
{
    return QStringLiteral(".%1-saving-").arg(name);
}

// Whether `entry` of a saving folder of `name` is what a save writes there: the file itself or
// the temporary of its atomic write ("<name>.XXXXXX"), a plain file of this user's.
bool isSavedFile(int folder, const QString& entry, const QString& name)
{
    const QString prefix = name + QLatin1Char('.');
    const bool named =
        entry == name
        || (entry.startsWith(prefix) && platform::LockedFolder::isRandomPart(QStringView(entry).mid(prefix.size())));
    struct stat info {};
    return named && ::fstatat(folder, encoded(entry).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// Whether the saving folder open as `folder` holds nothing but what a save of `name` writes.
bool holdsOnlySavedFiles(int folder, const QString& name)
{
    const std::optional<QStringList> entries = platform::LockedFolder::entriesOf(folder);
    return entries && std::all_of(entries->begin(), entries->end(), [&](const QString& entry) {
               return isSavedFile(folder, entry, name);
           });
}

}  // namespace

SavingFolder::SavingFolder(int parent, const QString& name)
    : _name(name), _folder(platform::LockedFolder::make(parent, prefixOf(name)))
{
}

SavingFolder::~SavingFolder()
{
    if (valid() && !inPlace())
        WriteLog(QStringLiteral("The saving folder %1 was moved or replaced during the save; it is left alone")
                     .arg(_folder.name()));
}

FileDescriptor SavingFolder::createFile(mode_t mode)
{
    return FileDescriptor(::openat(_folder.descriptor(), encoded(_name).constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

void SavingFolder::removeLeftovers(int parent, const QString& name)
{
    platform::LockedFolder::removeLeftovers(parent, prefixOf(name),
                                            [&name](int folder) { return holdsOnlySavedFiles(folder, name); });
}
