// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/SnapshotFiles.h"

#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/PropertyList.h"

#include <QFileInfo>

namespace SnapshotFiles {

// Chooses a folder and an unused file name for a snapshot, and records snapshot paths in a
// property list. The preferences give the preferred folder and the list's location; without a list
// location nothing is recorded.
QString snapshotFolder()
{
    QString preferred = g_dicPreferences.value(PreSnapshotFolderKey).toString();
    if (FolderExist(preferred) && ItemWritable(preferred) && ItemReadable(preferred))
        return preferred;
    QString folder = MoviesProductFolder() + QStringLiteral("/Snapshot");
    MakeSureFolderExist(folder);
    return folder;
}

QString GetSnapshotName(const QString& folder, const SnapshotName& name, qint64 firstNumber)
{
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QString stem = name.stem.isEmpty() ? QStringLiteral("snapshot") : name.stem;
    // A negative start counts from 0. With numbers 00000 and 00001 taken, the third pass returns
    // the name with 00002.
    for (qint64 number = std::max<qint64>(firstNumber, 0);; ++number) {
        QString path =
            QStringLiteral("%1%2_%3%4").arg(base, stem).arg(number, 5, 10, QLatin1Char('0')).arg(name.extension);
        const QFileInfo item(path);
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to
        // count that name as taken.
        if (!item.exists() && !item.isSymLink())
            return path;
    }
}

bool addToSnapshotList(const QString& path)
{
    const QString listFile = g_dicPreferences.value(SnapshotPlistFilePathKey).toString();
    if (listFile.isEmpty())
        return false;
    QVariantList list;
    if (QFileInfo::exists(listFile)) {
        const QVariant stored = platform::PropertyList::read(listFile);
        // Going on with an empty list here would make the write below replace the file's content
        // with a single entry.
        if (stored.typeId() != QMetaType::QVariantList) {
            WriteLog(QStringLiteral("The snapshot list %1 cannot be read; %2 is not added to it").arg(listFile, path));
            return false;
        }
        list = stored.toList();
    }
    // A path already listed counts as success, and the file is not rewritten.
    if (list.contains(path))
        return true;
    list.append(path);
    MakeSureFolderExist(QFileInfo(listFile).path());
    return platform::PropertyList::write(list, listFile);
}

}  // namespace SnapshotFiles
