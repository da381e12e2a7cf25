// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/LibraryPaths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace engine {
namespace {

// Whether the components `parts` name something below one of the library's own folders, with
// no empty, "." or ".." component.
bool inLibraryFolder(const QStringList& parts)
{
    if (std::any_of(parts.begin(), parts.end(),
                    [](const QString& part) { return part.isEmpty() || part == u"." || part == u".."; }))
        return false;
    const QStringList overlays = QString::fromLatin1(LibraryPaths::kOverlayFolder).split(QLatin1Char('/'));
    if (parts.size() > overlays.size() && parts.mid(0, overlays.size()) == overlays)
        return true;
    return parts.size() > 1
           && std::any_of(LibraryPaths::kItemFolders.begin(), LibraryPaths::kItemFolders.end(),
                          [&](const char* folder) { return parts.front() == QLatin1String(folder); });
}

// The path of `canonicalFile` below `folder`, both as the system resolves them; empty when
// the file does not lie below it.
QString pathBelow(const QString& canonicalFile, const QString& folder)
{
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty() || canonicalFile.isEmpty() || !canonicalFile.startsWith(base + QLatin1Char('/')))
        return QString();
    return canonicalFile.mid(base.size() + 1);
}

}  // namespace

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
    for (const QString& folder : {_builtIn, _user}) {
        if (!folder.isEmpty())
            set.append(folder);
    }
    return set;
}

QString LibraryPaths::libraryPath(const QString& file) const
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    for (const QString& folder : folders()) {
        QString relative = pathBelow(canonical, folder);
        if (!relative.isEmpty() && inLibraryFolder(relative.split(QLatin1Char('/'))))
            return relative;
    }
    return QString();
}

QString LibraryPaths::file(const QString& libraryPath) const
{
    if (!inLibraryFolder(libraryPath.split(QLatin1Char('/'))))
        return QString();
    for (const QString& folder : folders()) {
        QString candidate = folder + QLatin1Char('/') + libraryPath;
        const QFileInfo info(candidate);
        if (info.isFile() && !pathBelow(info.canonicalFilePath(), folder).isEmpty())
            return candidate;
    }
    return QString();
}

QString LibraryPaths::fileOfSavedPath(const QString& saved) const
{
    if (!QDir::isAbsolutePath(saved))
        return QString();
    QStringList names;
    for (const QString& folder : folders())
        names.append(QDir(folder).dirName());
    const QStringList parts = saved.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        if (!names.contains(parts[i]))
            continue;
        if (QString found = file(parts.mid(i + 1).join(QLatin1Char('/'))); !found.isEmpty())
            return found;
    }
    return QString();
}

}  // namespace engine
