/*
 * Installs library folders in stages, so that the slow copying happens away from the folders in
 * use. The two versions decide which folders need work; each of these is then assembled in a
 * staging folder from the bundle's files first and the user's additional files second. Only when
 * all are assembled does swapIn exchange them by renaming, and only after that is the version
 * written. The staging folder lies inside the support folder, is cleared before and after the
 * work, and must not be used for anything else.
 */
#include "model/resources/ResourceFolderCopy.h"

#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kVersionFile = QStringLiteral("pelvaroRes.plist");
const QString kVersionKey = QStringLiteral("NLEResourceVersion");
// Where an update builds the new folders ("new") and parks the old ones ("old").
const QString kStagingFolder = QStringLiteral(".library-update");

// The library version a "pelvaroRes.plist" records, -1 when it records none.
qint64 versionIn(const QVariantMap& info)
{
    bool ok = false;
    const qint64 version = info.value(kVersionKey).toLongLong(&ok);
    return ok ? version : -1;
}

// Copies every item below `source` that is not yet below `target` (a missing source copies
// nothing). False when an item could not be copied.
bool copyMissingItems(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target))
        return false;
    const QDir from(source);
    // Directories are reported along with files, hidden and system items included, so empty
    // folders are recreated too.
    QDirIterator items(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (items.hasNext()) {
        const QString item = items.next();
        // The path below `source` is kept: "a/b.png" there becomes "a/b.png" below `target`.
        const QString copy = target + QLatin1Char('/') + from.relativeFilePath(item);
        // Needed for more than priority: QFile::copy refuses to overwrite, so an existing file
        // would otherwise count as a failure.
        if (QFileInfo::exists(copy))
            continue;
        if (items.fileInfo().isDir() ? !QDir().mkpath(copy) : !QFile::copy(item, copy)) {
            WriteLog(QStringLiteral("Library copy: %1 could not be copied to %2").arg(item, copy));
            return false;
        }
    }
    return true;
}

// Moves each staged folder into the support folder, parking the old one; a folder whose move
// fails gets its old one back.
bool swapIn(const QString& staging, const QString& supportFolder, const QStringList& folders)
{
    QDir files;
    // Renaming does not create parent folders, so "old" must exist first; "new" was made while the
    // folders were assembled.
    if (!files.mkpath(staging + QStringLiteral("/old")))
        return false;
    for (const QString& name : folders) {
        const QString current = supportFolder + QLatin1Char('/') + name;
        const QString parked = staging + QStringLiteral("/old/") + name;
        // Noted before the move, because afterwards `current` no longer exists and the way back
        // depends on whether anything was parked.
        const bool hadOne = QFileInfo::exists(current);
        // The old folder has to leave its place first, since a rename does not replace an existing
        // folder.
        if (hadOne && !files.rename(current, parked))
            return false;
        if (!files.rename(staging + QStringLiteral("/new/") + name, current)) {
            if (hadOne)
                files.rename(parked, current);
            return false;
        }
    }
    return true;
}

}  // namespace

// Supplies the real locations; the work is in the overload, which takes both folders as arguments.
bool CopyNLEPlatformResourceToResFolder()
{
    return CopyNLEPlatformResourceToResFolder(
        QDir(platform::Bundle::mainBundle().resourcePath()).filePath(QStringLiteral("library")),
        ApplicationSupportFolder());
}

bool CopyNLEPlatformResourceToResFolder(const QString& bundleLibrary, const QString& supportFolder)
{
    if (!FolderExist(bundleLibrary) || !MakeSureFolderExist(supportFolder)) {
        WriteLog(QStringLiteral("Library copy: %1 or %2 is missing").arg(bundleLibrary, supportFolder));
        return false;
    }
    // A bundle without a version counts as 0, while a support folder without one counts as -1. So
    // the first run sees -1 < 0 and installs everything; once 0 is recorded, 0 < 0 is false and
    // only missing folders are copied.
    const qint64 bundleVersion =
        std::max<qint64>(versionIn(platform::PropertyList::readDictionary(bundleLibrary + QLatin1Char('/') + kVersionFile)), 0);
    const QString versionPath = supportFolder + QLatin1Char('/') + kVersionFile;
    QVariantMap installed = platform::PropertyList::readUserDictionary(versionPath);
    const bool outdated = versionIn(installed) < bundleVersion;

    QStringList folders;
    for (const QString& name : QDir(bundleLibrary).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (outdated || !FolderExist(supportFolder + QLatin1Char('/') + name))
            folders.append(name);
    }
    // Leaves before the staging folder or the version file is touched, so an ordinary start writes
    // nothing.
    if (folders.isEmpty())
        return true;

    const QString staging = supportFolder + QLatin1Char('/') + kStagingFolder;
    QDir(staging).removeRecursively();  // what an interrupted update left
    bool copied = true;
    for (const QString& name : folders) {
        const QString staged = staging + QStringLiteral("/new/") + name;
        // The order decides who wins: the bundle's files are placed first, and the second call
        // adds only what the user's folder has beyond them. After one failure `copied` stays false
        // and the remaining folders are skipped.
        copied = copied && copyMissingItems(bundleLibrary + QLatin1Char('/') + name, staged)
                 && copyMissingItems(supportFolder + QLatin1Char('/') + name, staged);
    }
    const bool swapped = copied && swapIn(staging, supportFolder, folders);
    // Runs after success and failure alike, removing the parked old folders and any staged ones
    // not moved.
    QDir(staging).removeRecursively();
    if (!swapped) {
        WriteLog(QStringLiteral("Library copy: version %1 could not be installed; the old library stays").arg(bundleVersion));
        return false;
    }
    // Added to the map read earlier, so the file's other entries are written back with it.
    installed.insert(kVersionKey, bundleVersion);
    if (!platform::PropertyList::write(installed, versionPath)) {
        WriteLog(QStringLiteral("Library copy: %1 could not be written").arg(versionPath));
        return false;
    }
    WriteLog(QStringLiteral("Library copy: version %1 installed (%2)").arg(bundleVersion).arg(folders.join(QStringLiteral(", "))));
    return true;
}
