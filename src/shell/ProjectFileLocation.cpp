// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ProjectFileLocation.h"

#include "model/project/ProjectFile.h"

#include <QFile>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The most symbolic links followed from a document to its project file (the system's own
// limit for a path).
constexpr int kMostLinks = 40;

FileDescriptor openFolder(int at, const char* path)
{
    return FileDescriptor(::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The target of the link `name` in the folder open as `folder`; empty with errno set when it
// cannot be read.
QByteArray linkTarget(int folder, const QString& name)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length =
        ::readlinkat(folder, QFile::encodeName(name).constData(), target.data(), static_cast<size_t>(target.size()));
    if (length == 0 || length >= target.size())
        errno = length == 0 ? ENOENT : ENAMETOOLONG;
    if (length <= 0 || length >= target.size())
        return {};
    target.truncate(length);
    return target;
}

}  // namespace

ProjectFileLocation::ProjectFileLocation(const QString& documentPath)
{
    const QByteArray path = QFile::encodeName(documentPath);
    if (path.isEmpty()) {
        _error = ENOENT;
        return;
    }
    // A folder (or a link to one) is a document folder of an older release.
    if (FileDescriptor document = openFolder(AT_FDCWD, path.constData()); document.valid()) {
        _folder = std::move(document);
        _name = ProjectFile::kDocumentFileName;
    } else if (errno != ENOTDIR && errno != ENOENT) {
        _error = errno;
        return;
    } else if (!moveTo(AT_FDCWD, path)) {
        return;
    }
    followLinks();
}

bool ProjectFileLocation::moveTo(int at, const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray name = path.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..") {
        fail(EISDIR);
        return false;
    }
    FileDescriptor opened = openFolder(at, folder.constData());
    _error = opened.valid() ? 0 : errno;
    _folder = std::move(opened);
    _name = QFile::decodeName(name);
    return _folder.valid();
}

void ProjectFileLocation::followLinks()
{
    for (int looks = 0; looks <= kMostLinks; ++looks) {
        if (::fstatat(_folder.get(), QFile::encodeName(_name).constData(), &_entry, AT_SYMLINK_NOFOLLOW) != 0) {
            _entry = {};
            if (errno != ENOENT)
                fail(errno);
            return;
        }
        if (!S_ISLNK(_entry.st_mode)) {
            _identity = FileIdentity::at(_folder.get(), _name);
            // Another file may have taken the name between the two looks: then looked at again.
            _exists = _identity.device == _entry.st_dev && _identity.inode == _entry.st_ino;
            if (_exists)
                return;
            _identity = {};
            continue;
        }
        const QByteArray target = linkTarget(_folder.get(), _name);
        if (target.isEmpty()) {
            fail(errno);
            return;
        }
        if (!moveTo(_folder.get(), target))
            return;
    }
    fail(ELOOP);
}

void ProjectFileLocation::fail(int error)
{
    _error = error;
    _folder = FileDescriptor();
    _entry = {};
}

QString ProjectFileLocation::folderPath() const
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(_folder.get());
    QByteArray path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.constData(), path.data(), static_cast<size_t>(path.size()));
    if (!_folder.valid() || length <= 0 || length >= path.size())
        return {};
    path.truncate(length);
    return QFile::decodeName(path);
}

QString ProjectFileLocation::filePath() const
{
    const QString folder = folderPath();
    return folder == QStringLiteral("/") ? folder + _name : folder + QLatin1Char('/') + _name;
}
