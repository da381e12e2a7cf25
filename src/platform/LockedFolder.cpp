// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LockedFolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Makes, locks and deletes private folders, working on open descriptors and entry names relative
// to them. make() creates a folder named from the prefix, process id and random letters, and
// open() verifies and locks it. removeLeftovers() lists a parent and puts each entry with the
// prefix through removeLeftover(), which checks name and process and lets whyKept() check the
// folder and take its lock. A claimed leftover becomes a LockedFolder too, so the sweep and the
// destructor share removeTree(), where removeContents() and removeEntry() call each other one
// level deeper at a time.
constexpr qsizetype kRandomLetters = 6;
// Process numbers stay below 2^22 on Linux.
constexpr qsizetype kMaxProcessDigits = 7;
constexpr int kAttempts = 100;
// Far deeper than any tree the program makes; anything deeper is left where it is.
constexpr int kMaxDepth = 64;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

QString randomLetters()
{
    QString letters;
    // sizeof also counts the terminating zero, so one is taken off: bounded(62) gives 0 to 61, and
    // index 61 is the '9'.
    for (qsizetype i = 0; i < kRandomLetters; ++i)
        letters += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))]);
    return letters;
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    // An inode number is unique only within its file system, so the device has to match as well.
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The folder `entry` of `parent`, when it is a folder (a link is not followed); -1 else.
int openFolder(int parent, const QString& entry)
{
    return ::openat(parent, encoded(entry).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the folder open as `folder` is where a file system is mounted, the parent's own too
// (a bind mount); a kernel that cannot tell counts as yes.
bool isMountPoint(int folder)
{
    struct statx info {};
    // The empty path with AT_EMPTY_PATH asks about the descriptor itself. The mask tells whether
    // the mount attribute is reported at all; without that test, an unsupported attribute would
    // read as "not a mount point".
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_TYPE, &info) != 0
        || (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) == 0)
        return true;
    return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// Whether the process `pid` runs (any user's).
bool isRunning(pid_t pid)
{
    // Signal 0 delivers nothing and only checks that the process exists. EPERM proves that it
    // does, under another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The process a name make() gives with `prefix` names.
pid_t processOf(const QString& entry, const QString& prefix)
{
    // Expects a name that isMadeName() accepted: with the prefix "p-", "p-4711-aB3dE9" gives 4711.
    // That check also refuses a leading zero, which keeps out 0, a number kill() takes as the
    // caller's own process group.
    return static_cast<pid_t>(entry.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toInt());
}

bool removeContents(int folder, dev_t device, const QString& path, int depth);

// Removes the entry `entry` (whose status is `info`) of the folder open as `folder`, which
// `path` names, `depth` folders below the one removed; why it stays, else empty.
QString removeEntry(int folder, const QString& entry, const struct stat& info, dev_t device, const QString& path,
                    int depth)
{
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it is another user's");
    if (info.st_dev != device)
        return QStringLiteral("it is on another file system");
    if (S_ISDIR(info.st_mode)) {
        // Entries of the folder being removed have depth 0, so folders at depths 0 to 63 are
        // entered and one at 64 stays, and with it every folder above it. Each level keeps a
        // descriptor open while the next is emptied.
        if (depth >= kMaxDepth)
            return QStringLiteral("it lies too deep");
        const int inner = openFolder(folder, entry);
        struct stat opened {};
        // The entry was opened by name after its status was read, so both must be the same file,
        // or a folder swapped in between would be emptied. The device test above cannot see a bind
        // mount from the same file system; isMountPoint() does.
        const bool same = inner >= 0 && ::fstat(inner, &opened) == 0 && sameFile(opened, info) && !isMountPoint(inner);
        const bool emptied = same && removeContents(inner, device, path, depth + 1);
        if (inner >= 0)
            ::close(inner);
        if (!same)
            return QStringLiteral("it is a mount point or was replaced");
        if (!emptied)
            return QStringLiteral("not all it holds may be removed");
    }
    // Removing a folder needs AT_REMOVEDIR and works only once it is empty. An entry that is
    // already gone counts as removed.
    if (::unlinkat(folder, encoded(entry).constData(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) != 0
        && errno != ENOENT)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

// Removes the entries of the folder open as `folder` (`path`) that are this user's and on
// `device`: files and links themselves, and folders with what they hold (never a mount point).
// Anything else stays, with a line in the log. Answers whether the folder is empty.
bool removeContents(int folder, dev_t device, const QString& path, int depth)
{
    // All names are read before the first removal, so deleting entries cannot disturb a listing in
    // progress.
    const std::optional<QStringList> entries = LockedFolder::entriesOf(folder);
    if (!entries) {
        qInfo().noquote() << "Kept" << path << "whole: it cannot be read";
        return false;
    }
    bool emptied = true;
    for (const QString& entry : *entries) {
        const QString entryPath = path + QLatin1Char('/') + entry;
        struct stat info {};
        if (::fstatat(folder, encoded(entry).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that vanished since the listing does not stop the folder from being empty;
            // any other error does, but the remaining entries are still worked through.
            emptied = emptied && errno == ENOENT;
            continue;
        }
        if (const QString kept = removeEntry(folder, entry, info, device, entryPath, depth); !kept.isEmpty()) {
            qInfo().noquote() << "Kept" << entryPath + QLatin1Char(':') << kept;
            emptied = false;
        }
    }
    return emptied;
}

// Why the folder open as `folder`, an entry of `parent` of a name make() gives, is not a
// leftover to remove; empty when it is one (its lock is then taken).
QString whyKept(int parent, int folder, const std::function<bool(int folder)>& isLeftover)
{
    struct stat parentInfo {
    }, info{};
    if (::fstat(parent, &parentInfo) != 0 || ::fstat(folder, &info) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it is another user's");
    // The mask covers every group and other bit: 0700 passes, 0750 does not.
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("it is open to other users");
    if (info.st_dev != parentInfo.st_dev || isMountPoint(folder))
        return QStringLiteral("it is a mount point");
    // LOCK_NB fails at once instead of waiting for the process that holds the lock. Once taken,
    // the lock stays with the descriptor until the caller closes it.
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? QStringLiteral("a process uses it") : QStringLiteral("it cannot be locked");
    // Asked only with the lock held, so no process that keeps to the lock is working in the folder
    // meanwhile.
    if (isLeftover && !isLeftover(folder))
        return QStringLiteral("it holds what its maker never writes there");
    return {};
}

}  // namespace

LockedFolder::~LockedFolder()
{
    // After a failed make() or a move there is no folder to remove, though a failed make() may
    // still hold the parent's descriptor.
    if (valid())
        removeTree();
    close();
}

// The -1 left in `other` keeps its destructor from removing the folder or closing the descriptors
// that now belong here.
LockedFolder::LockedFolder(LockedFolder&& other) noexcept
    : _parent(std::exchange(other._parent, -1)), _folder(std::exchange(other._folder, -1)),
      _name(std::move(other._name)), _error(other._error), _replaced(other._replaced)
{
}

LockedFolder& LockedFolder::operator=(LockedFolder&& other) noexcept
{
    // The folder held so far is removed first, so assigning an object to itself would delete its
    // own folder without this test.
    if (this != &other) {
        if (valid())
            removeTree();
        close();
        _parent = std::exchange(other._parent, -1);
        _folder = std::exchange(other._folder, -1);
        _name = std::move(other._name);
        _error = other._error;
        _replaced = other._replaced;
    }
    return *this;
}

LockedFolder LockedFolder::make(int parent, const QString& prefix)
{
    LockedFolder made;
    // With its own duplicate, the object does not depend on the caller's descriptor, which the
    // path overload closes right after this call.
    made._parent = ::fcntl(parent, F_DUPFD_CLOEXEC, 0);
    if (made._parent < 0) {
        made._error = errno;
        return made;
    }
    const QString stem = prefix + QString::number(::getpid()) + QLatin1Char('-');
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString name = stem + randomLetters();
        if (::mkdirat(made._parent, encoded(name).constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            made._error = errno;
            return made;
        }
        // Except after Locked the object stays invalid, so its destructor leaves alone whatever
        // now bears the name. Only Taken goes on to another name.
        switch (made.open(name)) {
        case Opened::Locked: return made;
        case Opened::Taken: continue;  // another process's sweep took it before it was locked
        case Opened::Replaced: made._replaced = true; return made;
        case Opened::Failed: return made;
        }
    }
    // Reached when each of the 100 attempts met an existing name or lost its new folder to a
    // sweep; both end as EEXIST.
    made._error = EEXIST;
    return made;
}

LockedFolder LockedFolder::make(const QString& parentPath, QStringView prefix)
{
    const int parent = ::open(encoded(parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        LockedFolder failed;
        failed._error = errno;
        return failed;
    }
    LockedFolder made = make(parent, prefix.toString());
    ::close(parent);
    return made;
}

LockedFolder::Opened LockedFolder::open(const QString& name)
{
    const int folder = openFolder(_parent, name);
    // ENOENT means that the new folder was removed before it could be opened. ELOOP or ENOTDIR
    // means that a link or a file stands in its place, as openFolder() accepts neither.
    if (folder < 0) {
        _error = errno;
        return _error == ENOENT                       ? Opened::Taken
               : _error == ELOOP || _error == ENOTDIR ? Opened::Replaced
                                                      : Opened::Failed;
    }
    struct stat opened {};
    // mkdirat() made the folder this user's with no rights for others, so a different owner or any
    // such right marks another folder.
    if (::fstat(folder, &opened) != 0 || opened.st_uid != ::geteuid() || (opened.st_mode & 077) != 0) {
        ::close(folder);
        return Opened::Replaced;
    }
    // A file system without locks gives none to the sweeps either: the folder is used unlocked.
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(folder);
        return Opened::Taken;
    }
    // Locked, it is still the folder made, and empty, or a sweep removed it meanwhile.
    struct stat named {};
    const bool gone =
        ::fstatat(_parent, encoded(name).constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    // entriesOf() gives nothing for a folder it cannot read, which differs from an empty list too,
    // so such a folder also counts as replaced.
    if (gone || !sameFile(named, opened) || entriesOf(folder) != QStringList()) {
        ::close(folder);
        return gone ? Opened::Taken : Opened::Replaced;
    }
    _folder = folder;
    _name = name;
    return Opened::Locked;
}

bool LockedFolder::inPlace() const
{
    struct stat named {
    }, open{};
    return valid() && ::fstatat(_parent, encoded(_name).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
           && ::fstat(_folder, &open) == 0 && sameFile(named, open);
}

bool LockedFolder::removeTree()
{
    struct stat info {};
    // The steps stop at the first failure. unlinkat() goes by name, so inPlace() is asked right
    // before it; otherwise an empty folder that had taken the name would go instead. Whatever the
    // result, both descriptors are closed, which gives up the lock and makes the object invalid.
    const bool gone = _parent >= 0 && ::fstat(_folder, &info) == 0 && removeContents(_folder, info.st_dev, _name, 0)
                      && inPlace() && ::unlinkat(_parent, encoded(_name).constData(), AT_REMOVEDIR) == 0;
    close();
    return gone;
}

void LockedFolder::close()
{
    for (int* descriptor : {&_folder, &_parent}) {
        // Each descriptor becomes -1 as it is closed, so the destructor's close() after
        // removeTree() does nothing.
        if (*descriptor >= 0)
            ::close(std::exchange(*descriptor, -1));
    }
}

bool LockedFolder::isMadeName(const QString& entry, const QString& prefix)
{
    if (!entry.startsWith(prefix))
        return false;
    const QStringView rest = QStringView(entry).mid(prefix.size());
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    // With the prefix "p-", "p--aB3dE9" fails for having no digits (dash 0), "p-0471-aB3dE9" for
    // its leading zero, and a number of eight digits for its length. A missing dash gives -1 and
    // ends the test before front() could meet an empty text.
    if (dash < 1 || dash > kMaxProcessDigits || rest.front() == QLatin1Char('0'))
        return false;
    const QStringView digits = rest.left(dash);
    return std::all_of(digits.begin(), digits.end(), [](QChar digit) { return digit >= u'0' && digit <= u'9'; })
           && isRandomPart(rest.mid(dash + 1));
}

bool LockedFolder::isRandomPart(QStringView text)
{
    // isLetterOrNumber() accepts letters of other scripts as well, so the bound of 128 keeps the
    // match to ASCII.
    return text.size() == kRandomLetters && std::all_of(text.begin(), text.end(), [](QChar letter) {
               return letter.unicode() < 128 && letter.isLetterOrNumber();
           });
}

std::optional<QStringList> LockedFolder::entriesOf(int folder)
{
    // Opening "." gives the listing a read position of its own, and closedir() then closes this
    // descriptor, not the caller's `folder`.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    QStringList names;
    // readdir() returns null at the end and on an error alike; only errno tells them apart, so it
    // is cleared first.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(QFile::decodeName(name));
    }
    const bool complete = errno == 0;
    ::closedir(listing);
    return complete ? std::optional<QStringList>(names) : std::nullopt;
}

void LockedFolder::removeLeftovers(int parent, const QString& prefix, const std::function<bool(int folder)>& isLeftover)
{
    // A parent that cannot be read counts as empty, and nothing is removed.
    for (const QString& entry : entriesOf(parent).value_or(QStringList())) {
        if (!entry.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString kept = removeLeftover(parent, entry, prefix, isLeftover);
        if (kept.isEmpty())
            qInfo().noquote() << "Removed" << entry << "which an earlier run left";
        else
            qInfo().noquote() << "Kept" << entry + QLatin1Char(':') << kept;
    }
}

void LockedFolder::removeLeftovers(const QString& parentPath, QStringView prefix)
{
    const int parent = ::open(encoded(parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return;
    removeLeftovers(parent, prefix.toString());
    ::close(parent);
}

QString LockedFolder::removeLeftover(int parent, const QString& entry, const QString& prefix,
                                     const std::function<bool(int folder)>& isLeftover)
{
    if (!isMadeName(entry, prefix))
        return QStringLiteral("the program gives no such name");
    if (isRunning(processOf(entry, prefix)))
        return QStringLiteral("the process it names runs");
    const int folder = openFolder(parent, entry);
    if (folder < 0)
        return QStringLiteral("it is not a folder");
    if (QString kept = whyKept(parent, folder, isLeftover); !kept.isEmpty()) {
        ::close(folder);
        return kept;
    }
    // From here the object owns `folder` with its lock, and removeTree() closes it on success and
    // failure alike. The parent is duplicated because the object closes that descriptor too, while
    // the sweep still needs its own; if duplicating fails, removeTree() removes nothing.
    LockedFolder claimed;
    claimed._parent = ::fcntl(parent, F_DUPFD_CLOEXEC, 0);
    claimed._folder = folder;
    claimed._name = entry;
    return claimed.removeTree() ? QString() : QStringLiteral("what it still holds is not the program's to remove");
}

}  // namespace platform
