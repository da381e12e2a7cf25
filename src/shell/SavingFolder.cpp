// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SavingFolder.h"

#include "model/core/GlobalData.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The letters that stand for "XXXXXX" in a saving folder's name (and in the name of a
// temporary an atomic write makes beside its file).
constexpr qsizetype kRandomLetters = 6;
constexpr int kAttempts = 100;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

QString randomLetters()
{
    QString letters;
    for (qsizetype i = 0; i < kRandomLetters; ++i)
        letters += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))]);
    return letters;
}

bool isRandomLetters(QStringView text)
{
    return text.size() == kRandomLetters && std::all_of(text.begin(), text.end(), [](QChar letter) {
               return letter.unicode() < 128 && letter.isLetterOrNumber();
           });
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The folder `entry` of `parent`, when it is a folder (a link is not followed).
FileDescriptor openFolder(int parent, const QString& entry)
{
    return FileDescriptor(
        ::openat(parent, encoded(entry).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool isOwnFolder(int folder)
{
    struct stat info {};
    return ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// Whether the entry `entry` of `parent` is the folder open as `folder`.
bool isEntry(int parent, const QString& entry, int folder)
{
    struct stat named {
    }, open{};
    return ::fstatat(parent, encoded(entry).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
           && ::fstat(folder, &open) == 0 && sameFile(named, open);
}

// The names in the folder open as `folder` ("." and ".." left out); nullopt when it cannot be
// read.
std::optional<QStringList> entriesOf(int folder)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    QStringList names;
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

// Whether `entry` of a saving folder of `name` is what a save writes there: the file itself or
// the temporary of its atomic write ("<name>.XXXXXX"), a plain file of this user's.
bool isSavedFile(int folder, const QString& entry, const QString& name)
{
    const QString prefix = name + QLatin1Char('.');
    const bool named =
        entry == name || (entry.startsWith(prefix) && isRandomLetters(QStringView(entry).mid(prefix.size())));
    struct stat info {};
    return named && ::fstatat(folder, encoded(entry).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

void removeLeftover(int parent, const QString& entry, const QString& name)
{
    const FileDescriptor folder = openFolder(parent, entry);
    if (!folder.valid() || !isOwnFolder(folder.get()))
        return;  // a link, a file, another user's folder or already gone
    const std::optional<QStringList> entries = entriesOf(folder.get());
    const bool onlySavedFiles = entries && std::all_of(entries->begin(), entries->end(), [&](const QString& file) {
                                    return isSavedFile(folder.get(), file, name);
                                });
    if (!onlySavedFiles) {
        WriteLog(
            QStringLiteral("The saving folder %1 left by an earlier save is kept: it holds other files").arg(entry));
        return;
    }
    for (const QString& file : *entries)
        ::unlinkat(folder.get(), encoded(file).constData(), 0);
    if (isEntry(parent, entry, folder.get()) && ::unlinkat(parent, encoded(entry).constData(), AT_REMOVEDIR) == 0)
        WriteLog(QStringLiteral("Removed the saving folder %1 left by an earlier save").arg(entry));
}

}  // namespace

SavingFolder::SavingFolder(int parent, const QString& name) : _parent(parent), _name(name)
{
    for (int attempt = 0; attempt < kAttempts && _folderName.isEmpty(); ++attempt) {
        const QString folderName = QStringLiteral(".%1-saving-%2").arg(name, randomLetters());
        if (::mkdirat(parent, encoded(folderName).constData(), 0700) == 0)
            _folderName = folderName;
        else if ((_error = errno) != EEXIST)
            return;
    }
    if (_folderName.isEmpty())
        return;
    FileDescriptor folder = openFolder(parent, _folderName);
    if (!folder.valid()) {
        _error = errno;
        return;
    }
    // What is open must be the empty folder just made, not one put in its place meanwhile.
    if (!isOwnFolder(folder.get()) || entriesOf(folder.get()) != QStringList()) {
        _replaced = true;
        return;
    }
    _folder = std::move(folder);
}

SavingFolder::~SavingFolder()
{
    if (!_folder.valid())
        return;
    struct stat file {};
    if (_created && ::fstatat(_folder.get(), encoded(_name).constData(), &file, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(file, _file))
        ::unlinkat(_folder.get(), encoded(_name).constData(), 0);
    if (inPlace())
        ::unlinkat(_parent, encoded(_folderName).constData(), AT_REMOVEDIR);
    else
        WriteLog(QStringLiteral("The saving folder %1 was moved or replaced during the save; it is left alone")
                     .arg(_folderName));
}

FileDescriptor SavingFolder::createFile(mode_t mode)
{
    FileDescriptor file(::openat(_folder.get(), encoded(_name).constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    _created = file.valid() && ::fstat(file.get(), &_file) == 0;
    return file;
}

bool SavingFolder::inPlace() const
{
    return _folder.valid() && isEntry(_parent, _folderName, _folder.get());
}

bool SavingFolder::isSavingFolderName(const QString& entry, const QString& name)
{
    const QString prefix = QStringLiteral(".%1-saving-").arg(name);
    return entry.startsWith(prefix) && isRandomLetters(QStringView(entry).mid(prefix.size()));
}

void SavingFolder::removeLeftovers(int parent, const QString& name)
{
    const std::optional<QStringList> entries = entriesOf(parent);
    for (const QString& entry : entries.value_or(QStringList())) {
        if (isSavingFolderName(entry, name))
            removeLeftover(parent, entry, name);
    }
}
