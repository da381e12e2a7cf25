// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DocumentSaver.h"

#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/StringHelpers.h"
#include "model/project/CommonTimeline.h"
#include "model/project/ProjectFile.h"
#include "shell/FileDescriptor.h"
#include "shell/SavingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most symbolic links followed from a document to its project file (the system's own
// limit for a path).
constexpr int kMostLinks = 40;

const QString kFolderReplaced =
    QStringLiteral("Someone else moved or replaced the folder it was being saved through; nothing was changed.");

std::mutex& savingLock()
{
    static std::mutex lock;
    return lock;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isSpaceError(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// The project file a save of the document at `path` replaces: the file in a document folder of
// an older release, else the document itself; a symbolic link stands for its target. Empty
// when the links go round in circles.
QString projectFileOf(const QString& path)
{
    QString file = ProjectFile::projectFilePath(path);
    for (int links = 0; QFileInfo(file).isSymLink(); ++links) {
        if (links == kMostLinks)
            return {};
        file = QFileInfo(file).symLinkTarget();
    }
    return QFileInfo(file).absoluteFilePath();
}

// The folder that holds `file`, open for the steps inside it.
FileDescriptor openFolderOf(const QString& file)
{
    return FileDescriptor(
        ::open(encoded(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool isInGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(count, 0), group) != groups.begin() + std::max(count, 0);
}

// Whether the mode bits that apply to this user (owner, group or others, whatever privilege
// the user has) let it write the file.
bool modeLetsWrite(const struct stat& file)
{
    if (file.st_uid == ::geteuid())
        return (file.st_mode & S_IWUSR) != 0;
    if (isInGroup(file.st_gid))
        return (file.st_mode & S_IWGRP) != 0;
    return (file.st_mode & S_IWOTH) != 0;
}

bool isReadOnlyFile(int folder, const QString& name, const struct stat& file)
{
    return !modeLetsWrite(file) || ::faccessat(folder, encoded(name).constData(), W_OK, AT_EACCESS) != 0;
}

// The new file gets the old one's group (where this user may give it) and mode.
void keepGroupAndMode(int file, const struct stat& old)
{
    if (::fchown(file, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
        WriteLog(QStringLiteral("The saved project keeps its own group: %1").arg(systemReason(errno)));
    if (::fchmod(file, old.st_mode & 07777) != 0)
        WriteLog(QStringLiteral("The saved project keeps its own mode: %1").arg(systemReason(errno)));
}

// renameat2; where the file system cannot rename without replacing (RENAME_NOREPLACE), a plain
// rename once nothing is found at the target.
int renameEntry(int fromFolder, const QString& from, int toFolder, const QString& to, unsigned flags)
{
    if (::renameat2(fromFolder, encoded(from).constData(), toFolder, encoded(to).constData(), flags) == 0)
        return 0;
    if (errno != EINVAL || (flags & RENAME_NOREPLACE) == 0)
        return errno;
    struct stat existing {};
    if (::fstatat(toFolder, encoded(to).constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(fromFolder, encoded(from).constData(), toFolder, encoded(to).constData()) == 0 ? 0 : errno;
}

int writeAll(int file, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    for (qint64 left = bytes.size(); left > 0;) {
        const ssize_t written = ::write(file, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        data += written;
        left -= written;
    }
    return ::fsync(file) == 0 ? 0 : errno;
}

}  // namespace

DocumentSaver::Steps DocumentSaver::systemSteps()
{
    return {
        [](const QString& folder, qint64 bytes) { return isFreeSpaceEnough(folder, bytes); },
        [](const QString& folder) { return QFileInfo(folder).isDir() && QFileInfo(folder).isWritable(); },
        writeAll,
        renameEntry,
    };
}

DocumentSaver::DocumentSaver(CommonTimeline& timeline, Steps steps) : _timeline(timeline), _steps(std::move(steps)) {}

DocumentSaver::Result DocumentSaver::save(const QString& path)
{
    const std::lock_guard guard(savingLock());
    _reason.clear();
    return saveLocked(path);
}

DocumentSaver::Result DocumentSaver::saveLocked(const QString& path)
{
    const QString file = projectFileOf(path);
    if (file.isEmpty())
        return fail(Result::WriteFailed, path, systemReason(ELOOP));
    const QString folder = QFileInfo(file).absolutePath(), name = QFileInfo(file).fileName();
    if (name.isEmpty() || !_steps.writable(folder))
        return fail(Result::NotWritable, path,
                    QStringLiteral("The folder %1 cannot be written to.").arg(quotedPath(folder)));
    const FileDescriptor parent = openFolderOf(file);
    if (!parent.valid())
        return fail(Result::NotWritable, path, systemReason(errno));
    struct stat old {};
    const bool replacing = ::fstatat(parent.get(), encoded(name).constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return fail(Result::WriteFailed, path, QStringLiteral("%1 is not a project file.").arg(quotedPath(file)));
    if (replacing && isReadOnlyFile(parent.get(), name, old))
        return fail(Result::ReadOnly, path, QStringLiteral("The project file %1 is read-only.").arg(quotedPath(file)));
    SavingFolder::removeLeftovers(parent.get(), name);

    QByteArray bytes;
    ProjectFile project(_timeline);
    if (const QString error = project.document(path, bytes); !error.isEmpty())
        return fail(project.tooLarge() ? Result::TooLarge : Result::WriteFailed, path, error);
    if (!_steps.freeSpaceEnough(folder, bytes.size()))
        return fail(Result::NotEnoughSpace, path,
                    QStringLiteral("The disk of %1 has less than the %2 bytes of the project free.")
                        .arg(quotedPath(folder))
                        .arg(bytes.size()));
    return writeIntoPlace(parent.get(), name, bytes, replacing ? &old : nullptr, path);
}

DocumentSaver::Result DocumentSaver::writeIntoPlace(int parent, const QString& name, const QByteArray& bytes,
                                                    const struct stat* old, const QString& path)
{
    SavingFolder saving(parent, name);
    if (!saving.valid() && saving.replaced())
        return fail(Result::FolderReplaced, path, kFolderReplaced);
    if (!saving.valid())
        return fail(isSpaceError(saving.error()) ? Result::NotEnoughSpace : Result::NotWritable, path,
                    systemReason(saving.error()));
    FileDescriptor written = saving.createFile(old ? 0600 : 0666);
    int error = written.valid() ? 0 : errno;
    if (error == 0 && old)
        keepGroupAndMode(written.get(), *old);
    if (error == 0)
        error = _steps.write(written.get(), bytes);
    if (error == 0)
        error = written.close();
    WriteLog(QStringLiteral("file save successful:%1").arg(error == 0 ? 1 : 0));
    if (error != 0)
        return fail(isSpaceError(error) ? Result::NotEnoughSpace : Result::WriteFailed, path, systemReason(error));
    // Someone who may write the folder moved the saving folder away or put another in its place.
    if (!saving.inPlace())
        return fail(Result::FolderReplaced, path, kFolderReplaced);
    // Where there was no file, none that appeared meanwhile is replaced.
    if (const int renamed = _steps.rename(saving.descriptor(), name, parent, name, old ? 0 : RENAME_NOREPLACE))
        return fail(Result::SwapFailed, path, systemReason(renamed));
    return Result::Saved;
}

DocumentSaver::Result DocumentSaver::fail(Result result, const QString& path, const QString& reason)
{
    _reason = reason;
    WriteLog(QStringLiteral("The project could not be saved to %1: %2").arg(quotedPath(path), reason));
    return result;
}

bool DocumentSaver::isReadOnly(const QString& path)
{
    const QString file = projectFileOf(path);
    if (file.isEmpty())
        return false;
    const FileDescriptor parent = openFolderOf(file);
    struct stat info {};
    const QString name = QFileInfo(file).fileName();
    return parent.valid() && ::fstatat(parent.get(), encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(info.st_mode) && isReadOnlyFile(parent.get(), name, info);
}

void DocumentSaver::removeLeftovers(const QString& path)
{
    const QString file = projectFileOf(path);
    if (file.isEmpty())
        return;
    const FileDescriptor parent = openFolderOf(file);
    if (!parent.valid())
        return;
    const std::lock_guard guard(savingLock());
    SavingFolder::removeLeftovers(parent.get(), QFileInfo(file).fileName());
}

QString DocumentSaver::messageKey(Result result)
{
    switch (result) {
    case Result::NotEnoughSpace: return QStringLiteral("SaveDocumentFailedSpaceNotEnoughMsg");
    case Result::NotWritable: return QStringLiteral("SaveDocumentFailedNotWritableMsg");
    case Result::SwapFailed: return QStringLiteral("SaveDocumentFailedCopyFailedMsg");
    case Result::ReadOnly: return QStringLiteral("SaveDocumentFailedReadOnlyMsg");
    case Result::TooLarge: return QStringLiteral("SaveDocumentFailedTooLargeMsg");
    case Result::WriteFailed:
    case Result::FolderReplaced:
    case Result::Saved: break;
    }
    return QStringLiteral("SaveDocumentFailedMsg");
}
