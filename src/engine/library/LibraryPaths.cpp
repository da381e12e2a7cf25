// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/LibraryPaths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace engine {
namespace {

QStringList libraryFolders()
{
    QStringList folders{QLatin1String(LibraryPaths::kOverlayFolder)};
    for (const char* folder : LibraryPaths::kItemFolders)
        folders.append(QLatin1String(folder));
    return folders;
}

// The path of `file` below `folder`, both as the system resolves them; empty when the file
// does not lie below it.
QString pathBelow(const QFileInfo& file, const QString& folder)
{
    // Canonical paths resolve links and "..", and are empty for a file that does not exist. The
    // slash added to the base keeps "/opt/lib2/a.png" from counting as below "/opt/lib", while
    // "/opt/lib/Masks/a.png" gives "Masks/a.png".
    const QString canonicalFile = file.canonicalFilePath();
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty() || canonicalFile.isEmpty() || !canonicalFile.startsWith(base + QLatin1Char('/')))
        return QString();
    return canonicalFile.mid(base.size() + 1);
}

}  // namespace

LibraryPaths::LibraryPaths() : LibraryPaths(libraryFolders()) {}

LibraryPaths::LibraryPaths(const QStringList& ownFolders)
{
    for (const QString& folder : ownFolders)
        _ownFolders.push_back(folder.split(QLatin1Char('/')));
}

bool LibraryPaths::inOwnFolder(const QStringList& parts) const
{
    // An absolute path is refused here too, since its leading slash splits into an empty first
    // component.
    if (std::any_of(parts.begin(), parts.end(),
                    [](const QString& part) { return part.isEmpty() || part == u"." || part == u".."; }))
        return false;
    // The path must be longer than the own folder, so "Masks" alone is refused and "Masks/a.png"
    // accepted. Comparing components keeps "Masks2/a.png" out.
    return std::any_of(_ownFolders.begin(), _ownFolders.end(), [&](const QStringList& folder) {
        return parts.size() > folder.size() && parts.mid(0, folder.size()) == folder;
    });
}

void LibraryPaths::setBuiltInFolder(const QString& folder)
{
    std::lock_guard guard(_mutex);
    _builtIn = folder;
}

void LibraryPaths::setUserFolder(const QString& folder)
{
    std::lock_guard guard(_mutex);
    _user = folder;
}

QStringList LibraryPaths::folders() const
{
    std::lock_guard guard(_mutex);
    QStringList set;
    // The installed folder comes first, which gives it precedence in the searches below. They work
    // on the returned copy, so the lock is not held during file system access.
    for (const QString& folder : {_builtIn, _user}) {
        if (!folder.isEmpty())
            set.append(folder);
    }
    return set;
}

QString LibraryPaths::libraryPath(const QString& file) const
{
    const QFileInfo info(file);
    for (const QString& folder : folders()) {
        QString relative = pathBelow(info, folder);
        if (!relative.isEmpty() && inOwnFolder(relative.split(QLatin1Char('/'))))
            return relative;
    }
    return QString();
}

QString LibraryPaths::file(const QString& libraryPath) const
{
    // Checked as text before the disk is touched; the check after isFile then catches links that
    // lead out of the folder.
    if (!inOwnFolder(libraryPath.split(QLatin1Char('/'))))
        return QString();
    for (const QString& folder : folders()) {
        QString candidate = folder + QLatin1Char('/') + libraryPath;
        const QFileInfo info(candidate);
        if (info.isFile() && !pathBelow(info, folder).isEmpty())
            return candidate;
    }
    return QString();
}

QString LibraryPaths::fileOfSavedPath(const QString& saved) const
{
    if (!QDir::isAbsolutePath(saved))
        return QString();
    // Only the last component of each folder is compared, because the rest of the path differs
    // between installations.
    QStringList names;
    for (const QString& folder : folders())
        names.append(QDir(folder).dirName());
    const QStringList parts = saved.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Starts at the last component but one, so at least one name follows the match; a path of one
    // component skips the loop. If a tail is no library file, the search goes on to the left. With
    // a folder named "Library", "/old/Library/Masks/Library/a.png" first tries "a.png", which lies
    // in no own folder, then "Masks/Library/a.png".
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        if (!names.contains(parts[i]))
            continue;
        if (QString found = file(parts.mid(i + 1).join(QLatin1Char('/'))); !found.isEmpty())
            return found;
    }
    return QString();
}

}  // namespace engine
