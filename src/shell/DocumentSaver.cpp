// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DocumentSaver.h"

#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/StringHelpers.h"
#include "model/project/CommonTimeline.h"
#include "model/project/ProjectFile.h"
#include "shell/FileDescriptor.h"
#include "shell/ProjectFileLocation.h"
#include "shell/SavingFolder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Turns the project into bytes and swaps them in for a document's file, in stages that answer
// Saved to go on and otherwise pass their failure straight up. The path is resolved once per save,
// and the checks, the reading of kept attributes and the final rename all measure against that one
// location, so a file that changes in between is noticed. The target stays untouched until the
// rename, which is the last step that can fail. Reasons and the file found instead are left in
// members for the caller to read afterwards.
const QString kFolderReplaced =
    QStringLiteral("Someone else moved or replaced the folder it was being saved through; nothing was changed.");

// One lock for the whole process, made on first use, because removeLeftovers is static and has no
// saver to hold it. It is not recursive: code that already holds it must call
// SavingFolder::removeLeftovers directly, as saveLocked does, since DocumentSaver::removeLeftovers
// would wait for itself.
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

// A used-up quota counts as a full disk, although the disk itself may still have room.
bool isSpaceError(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

bool isInGroup(gid_t group)
{
    // Asked separately because the list from getgroups need not contain the effective group.
    if (group == ::getegid())
        return true;
    // The call with size 0 only asks how many groups there are; a failure (-1) becomes an empty
    // list.
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    // Only the first `count` entries are filled. A failed call gives -1, which is clamped to 0
    // below, so the search finds nothing and the answer is false.
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(count, 0), group) != groups.begin() + std::max(count, 0);
}

// Whether the mode bits that apply to this user (owner, group or others, whatever privilege
// the user has) let it write the file.
bool modeLetsWrite(const struct stat& file)
{
    // Just one class of bits counts, as in the kernel's own check: with mode 0460 the owner may
    // not write, even when also a member of the group that may.
    if (file.st_uid == ::geteuid())
        return (file.st_mode & S_IWUSR) != 0;
    if (isInGroup(file.st_gid))
        return (file.st_mode & S_IWGRP) != 0;
    return (file.st_mode & S_IWOTH) != 0;
}

bool isReadOnlyFile(int folder, const QString& name, const struct stat& file)
{
    // The mode is tested first because the system would let root write despite it. faccessat then
    // catches what the mode cannot show, such as a read-only mount; AT_EACCESS makes it use the
    // effective ids, as modeLetsWrite does.
    return !modeLetsWrite(file) || ::faccessat(folder, encoded(name).constData(), W_OK, AT_EACCESS) != 0;
}

// renameat2; where the file system cannot rename without replacing (RENAME_NOREPLACE), a plain
// rename once nothing is found at the target.
int renameEntry(int fromFolder, const QString& from, int toFolder, const QString& to, unsigned flags)
{
    if (::renameat2(fromFolder, encoded(from).constData(), toFolder, encoded(to).constData(), flags) == 0)
        return 0;
    // EINVAL is how a file system rejects a flag it does not support. Any other error, or a rename
    // that was allowed to replace, has no fallback and is final.
    if (errno != EINVAL || (flags & RENAME_NOREPLACE) == 0)
        return errno;
    struct stat existing {};
    // The link itself is looked at, not its target, so even a dangling link at the new name counts
    // as existing.
    if (::fstatat(toFolder, encoded(to).constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(fromFolder, encoded(from).constData(), toFolder, encoded(to).constData()) == 0 ? 0 : errno;
}

int writeAll(int file, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    // A write may take only part of the bytes: of 10, a first write of 4 leaves 6 and moves `data`
    // on by 4. An interrupted write is repeated from the same position.
    for (qint64 left = bytes.size(); left > 0;) {
        const ssize_t written = ::write(file, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        data += written;
        left -= written;
    }
    // The contents must be on the disk before the rename gives them the document's name; otherwise
    // a crash could leave that name on an incomplete file.
    return ::fsync(file) == 0 ? 0 : errno;
}

}  // namespace

DocumentSaver::Steps DocumentSaver::systemSteps()
{
    // The entries are matched by position, so their order must stay that of the members of Steps.
    // In the group step the uid of -1 leaves the owner unchanged.
    return {
        [](const QString& folder, qint64 bytes) { return isFreeSpaceEnough(folder, bytes); },
        [](const QString& folder) { return QFileInfo(folder).isDir() && QFileInfo(folder).isWritable(); },
        writeAll,
        renameEntry,
        [](int file, gid_t group) { return ::fchown(file, static_cast<uid_t>(-1), group) == 0 ? 0 : errno; },
        [](int file, const QByteArray& name, const QByteArray& value) {
            return ::fsetxattr(file, name.constData(), value.constData(), static_cast<size_t>(value.size()), 0) == 0
                       ? 0
                       : errno;
        },
    };
}

DocumentSaver::DocumentSaver(CommonTimeline& timeline, Steps steps) : _timeline(timeline), _steps(std::move(steps)) {}

DocumentSaver::Result DocumentSaver::save(const QString& path, const std::optional<FileIdentity>& replacing)
{
    const std::lock_guard guard(savingLock());
    // Cleared under the lock, so that a failure without a found file does not show the one from an
    // earlier save. _saved is left alone and keeps describing the last save that succeeded.
    _reason.clear();
    _found = {};
    _foundPath.clear();
    return saveLocked(path, replacing);
}

DocumentSaver::Result DocumentSaver::saveLocked(const QString& path, const std::optional<FileIdentity>& replacing)
{
    const ProjectFileLocation place(path);
    // Here Saved only means that nothing speaks against going on; no file has been written yet.
    if (const Result refused = checkPlace(place, path, replacing); refused != Result::Saved)
        return refused;
    const QString folder = place.folderPath();
    // Comes before the space check, so that room taken by a killed save's leftovers can count as
    // free.
    SavingFolder::removeLeftovers(place.folder(), place.name());

    QByteArray bytes;
    ProjectFile project(_timeline);
    // The whole document is built in memory first, so a project that cannot be encoded fails
    // before any file is made.
    if (const QString error = project.document(path, bytes); !error.isEmpty())
        return fail(project.tooLarge() ? Result::TooLarge : Result::WriteFailed, path, error);
    // The full size is needed, not just the growth, because the old and new files exist side by
    // side until the rename.
    if (!_steps.freeSpaceEnough(folder, bytes.size()))
        return fail(Result::NotEnoughSpace, path,
                    QStringLiteral("The disk of %1 has less than the %2 bytes of the project free.")
                        .arg(quotedPath(folder))
                        .arg(bytes.size()));
    return writeIntoPlace(place, bytes, path);
}

DocumentSaver::Result DocumentSaver::checkPlace(const ProjectFileLocation& place, const QString& path,
                                                const std::optional<FileIdentity>& replacing)
{
    // A directory or a loop of links is no matter of permission, so these two are told apart from
    // the NotWritable answer that other unreachable places get.
    if (!place.valid() && place.error() == EISDIR)
        return fail(Result::WriteFailed, path, QStringLiteral("%1 is not a project file.").arg(quotedPath(path)));
    if (!place.valid() && place.error() == ELOOP)
        return fail(Result::WriteFailed, path, systemReason(ELOOP));
    if (!place.valid())
        return fail(Result::NotWritable, path,
                    QStringLiteral("The folder of %1 cannot be written to: %2")
                        .arg(quotedPath(path), systemReason(place.error())));
    // Compared before the permission checks, so that a name leading elsewhere makes the user
    // choose, rather than reporting that the other file or its folder is read-only. Without
    // `replacing` this is skipped.
    if (replacing && place.identity() != *replacing)
        return otherFile(path, place.identity(), place.filePath());
    if (const QString folder = place.folderPath(); !_steps.writable(folder))
        return fail(Result::NotWritable, path,
                    QStringLiteral("The folder %1 cannot be written to.").arg(quotedPath(folder)));
    if (place.exists() && !S_ISREG(place.entry().st_mode))
        return fail(Result::WriteFailed, path,
                    QStringLiteral("%1 is not a project file.").arg(quotedPath(place.filePath())));
    if (place.exists() && isReadOnlyFile(place.folder(), place.name(), place.entry()))
        return fail(Result::ReadOnly, path,
                    QStringLiteral("The project file %1 is read-only.").arg(quotedPath(place.filePath())));
    return Result::Saved;
}

DocumentSaver::Result DocumentSaver::writeIntoPlace(const ProjectFileLocation& place, const QByteArray& bytes,
                                                    const QString& path)
{
    // Stays empty when there is no old file, which later decides the mode of the new one.
    std::optional<KeptAttributes> kept;
    if (const Result read = readKept(place, path, kept); read != Result::Saved)
        return read;
    const int parent = place.folder();
    const QString& name = place.name();
    SavingFolder saving(parent, name);
    if (!saving.valid() && saving.replaced())
        return fail(Result::FolderReplaced, path, kFolderReplaced);
    if (!saving.valid())
        return fail(isSpaceError(saving.error()) ? Result::NotEnoughSpace : Result::NotWritable, path,
                    systemReason(saving.error()));
    // With attributes to copy, the file starts closed to everyone but its owner until giveTo has
    // set the final rights. A file that replaces nothing asks for the usual mode of new files.
    FileDescriptor written = saving.createFile(kept ? 0600 : 0666);
    int error = written.valid() ? 0 : errno;
    // Done before the first byte is written, so the project's contents never sit in a file with
    // unsettled rights.
    if (error == 0 && kept && (error = kept->giveTo(written.get(), _steps.setGroup, _steps.setAttribute)) != 0)
        return fail(isSpaceError(error) ? Result::NotEnoughSpace : Result::WriteFailed, path,
                    QStringLiteral("The new file cannot be given the access list and mode of %1 without changing "
                                   "who may open it: %2")
                        .arg(quotedPath(place.filePath()), systemReason(error)));
    if (error == 0)
        error = _steps.write(written.get(), bytes);
    // Taken through the open descriptor, so it describes the file just written and not whatever a
    // path might lead to.
    const FileIdentity made = error == 0 ? FileIdentity::of(written.get()) : FileIdentity{};
    // Closing can report a write error that came late, so its result counts like that of the
    // write.
    if (error == 0)
        error = written.close();
    // Logged before the rename: 1 says that the contents were written, not that the document is in
    // place.
    WriteLog(QStringLiteral("file save successful:%1").arg(error == 0 ? 1 : 0));
    if (error != 0)
        return fail(isSpaceError(error) ? Result::NotEnoughSpace : Result::WriteFailed, path, systemReason(error));
    // Someone who may write the folder moved the saving folder away or put another in its place.
    if (!saving.inPlace())
        return fail(Result::FolderReplaced, path, kFolderReplaced);
    // Nothing that took the old file's place meanwhile is replaced.
    if (const FileIdentity now = FileIdentity::at(parent, name); now != place.identity())
        return otherFile(path, now, place.filePath());
    // Where there was no file, none that appeared meanwhile is replaced.
    if (const int renamed =
            _steps.rename(saving.descriptor(), name, parent, name, place.exists() ? 0 : RENAME_NOREPLACE))
        return fail(Result::SwapFailed, path, systemReason(renamed));
    // Set only once the rename has succeeded, so a failed save keeps the identity that the next
    // save in place compares with.
    _saved = made;
    return Result::Saved;
}

DocumentSaver::Result DocumentSaver::readKept(const ProjectFileLocation& place, const QString& path,
                                              std::optional<KeptAttributes>& kept)
{
    if (!place.exists())
        return Result::Saved;
    // O_NOFOLLOW refuses a link put at the name since the check, and O_NONBLOCK keeps the open
    // from hanging on a pipe put there.
    const FileDescriptor old(::openat(place.folder(), encoded(place.name()).constData(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const auto unreadable = [&](int error) {
        return fail(Result::WriteFailed, path,
                    QStringLiteral("What the new file keeps of %1 (its access list, attributes and mode) cannot be "
                                   "read: %2")
                        .arg(quotedPath(place.filePath()), systemReason(error)));
    };
    if (!old.valid())
        return unreadable(errno);
    kept.emplace(old.get());
    if (kept->error() != 0)
        return unreadable(kept->error());
    // Compares the file really opened, so attributes read from a file that slipped in under the
    // name are not carried over.
    if (const FileIdentity opened = FileIdentity::of(old.get()); opened != place.identity())
        return otherFile(path, opened, place.filePath());
    return Result::Saved;
}

DocumentSaver::Result DocumentSaver::fail(Result result, const QString& path, const QString& reason)
{
    _reason = reason;
    WriteLog(QStringLiteral("The project could not be saved to %1: %2").arg(quotedPath(path), reason));
    return result;
}

DocumentSaver::Result DocumentSaver::otherFile(const QString& path, const FileIdentity& found, const QString& foundPath)
{
    _found = found;
    _foundPath = foundPath;
    return fail(
        Result::OtherFile, path,
        found.exists
            ? QStringLiteral("It now leads to %1, another file than the one to be replaced.").arg(quotedPath(foundPath))
            : QStringLiteral("The file it led to is no longer at %1.").arg(quotedPath(foundPath)));
}

FileIdentity DocumentSaver::identityOf(const QString& path)
{
    const ProjectFileLocation place(path);
    return place.identity();
}

bool DocumentSaver::isReadOnly(const QString& path)
{
    // A missing file, or a place that cannot be reached, answers false: there is no file to be
    // read-only, though a save there may still fail.
    const ProjectFileLocation place(path);
    return place.valid() && place.exists() && S_ISREG(place.entry().st_mode)
           && isReadOnlyFile(place.folder(), place.name(), place.entry());
}

void DocumentSaver::removeLeftovers(const QString& path)
{
    const ProjectFileLocation place(path);
    if (!place.valid())
        return;
    const std::lock_guard guard(savingLock());
    SavingFolder::removeLeftovers(place.folder(), place.name());
}

QString DocumentSaver::messageKey(Result result)
{
    // Without a default label, compilers can warn when a new Result is not handled here. The
    // results that break out share the general message.
    switch (result) {
    case Result::NotEnoughSpace: return QStringLiteral("SaveDocumentFailedSpaceNotEnoughMsg");
    case Result::NotWritable: return QStringLiteral("SaveDocumentFailedNotWritableMsg");
    case Result::SwapFailed: return QStringLiteral("SaveDocumentFailedCopyFailedMsg");
    case Result::ReadOnly: return QStringLiteral("SaveDocumentFailedReadOnlyMsg");
    case Result::TooLarge: return QStringLiteral("SaveDocumentFailedTooLargeMsg");
    case Result::WriteFailed:
    case Result::FolderReplaced:
    case Result::OtherFile:
    case Result::Saved: break;
    }
    return QStringLiteral("SaveDocumentFailedMsg");
}
