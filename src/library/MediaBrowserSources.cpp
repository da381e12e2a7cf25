// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/MediaBrowserSources.h"

#include "library/MediaFileKinds.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariantList>

#include <algorithm>

namespace {

// Finds the files behind each row of the media browser, either by walking a folder or by reading a
// property list of paths. A page number gives its sources, and a source then gathers its files
// when asked, filtered by extension. The optional stop flag is polled between folders or list
// entries, so a search that is stopped returns what it has so far.
bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load();
}

QStringList filesOfFolder(const QString& folder, const QStringList& extensions, const std::atomic<bool>* stop)
{
    QStringList files;
    if (folder.isEmpty())
        return files;
    // Hidden entries are never listed, so hidden folders are never entered; linked folders
    // are not followed, so no folder is searched twice.
    QStringList folders{folder};
    // Folders are searched level by level from a queue. The limit is tested only between folders,
    // so one folder can overshoot it: 1990 files plus 50 more make 2040, which the cut below
    // brings back to 2000.
    while (!folders.isEmpty() && files.size() < MediaBrowserSource::kMostFiles && !stopped(stop)) {
        const QFileInfoList entries =
            QDir(folders.takeFirst()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable);
        for (const QFileInfo& entry : entries) {
            // A linked folder fails both tests and is skipped, while a link to a file still counts
            // as a file.
            if (entry.isDir() && !entry.isSymLink())
                folders.append(entry.filePath());
            else if (entry.isFile() && MediaFileKinds::hasExtensionOf(entry.filePath(), extensions))
                files.append(entry.filePath());
        }
    }
    // The cut comes before the sort, so the order of the walk decides which files stay, not their
    // names.
    files = files.mid(0, MediaBrowserSource::kMostFiles);
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    return files;
}

QStringList filesOfList(const QString& listFile, const QStringList& extensions, const std::atomic<bool>* stop)
{
    QStringList files;
    if (listFile.isEmpty() || !QFileInfo::exists(listFile))
        return files;
    const QVariant root = platform::PropertyList::read(listFile);
    // Anything but an array at the root gives an empty list, and so no files.
    for (const QVariant& entry : root.toList()) {
        if (stopped(stop))
            break;
        const QString path = entry.toString();
        // A repeated path keeps its first place. The cheap tests come first, so the disk is asked
        // only about new, non-empty paths.
        if (!path.isEmpty() && !files.contains(path) && QFileInfo(path).isFile()
            && MediaFileKinds::hasExtensionOf(path, extensions))
            files.append(path);
    }
    return files;
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString listOf(const QString& key)
{
    return g_dicPreferences.value(key).toString();
}

}  // namespace

QStringList MediaBrowserSource::files(const QString& extensions, const std::atomic<bool>* stop) const
{
    const QStringList entries = MediaFileKinds::extensionList(extensions);
    // The folder wins when both are set. With neither, the empty list path yields no files.
    return folder.isEmpty() ? filesOfList(listFile, entries, stop) : filesOfFolder(folder, entries, stop);
}

namespace MediaBrowserSources {

QList<MediaBrowserSource> sourcesOfPage(int page)
{
    // Each source fills either the folder or the list file. The list paths are read from the
    // preferences at every call, so a changed preference shows in the next sources made; an unset
    // one leaves a row without files.
    switch (page) {
    case MoviesPage:
        return {{QStringLiteral("Movies"), userFolder(QStandardPaths::MoviesLocation), {}},
                {QStringLiteral("Recordings"), {}, listOf(RecordedVideoPlistFilePathKey)},
                {QStringLiteral("Converted"), {}, listOf(OutputPlistFilePathKey)}};
    case AudiosPage: return {{QStringLiteral("Music"), userFolder(QStandardPaths::MusicLocation), {}}};
    case ImagesPage:
        return {{QStringLiteral("Pictures"), userFolder(QStandardPaths::PicturesLocation), {}},
                {QStringLiteral("Snapshots"), {}, listOf(SnapshotPlistFilePathKey)}};
    default: return {};
    }
}

}  // namespace MediaBrowserSources
