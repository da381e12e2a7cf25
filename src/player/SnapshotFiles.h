// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the preview's snapshots go and the list of them the media browser shows.
namespace SnapshotFiles {

// The folder of the preference PreSnapshotFolderKey when it exists and may be read and written,
// else the Snapshot folder of the product's Movies folder (made when missing).
QString snapshotFolder();

// What goes before a snapshot's number and after it.
struct SnapshotName {
    QString stem;
    QString extension;
};

// The first free "<folder>/<stem>_<number><extension>" with the number written in five digits
// or more, counting from `firstNumber`; an existing file is never named. A missing or empty
// stem counts as "snapshot", a missing folder as "/".
QString GetSnapshotName(const QString& folder, const SnapshotName& name, qint64 firstNumber = 0);

// Adds `path` to the snapshot list (the property list at the preference
// SnapshotPlistFilePathKey) unless it is there. A missing list is started; one that cannot be
// read is left alone and logged. False when the list was not written.
bool addToSnapshotList(const QString& path);

}  // namespace SnapshotFiles
