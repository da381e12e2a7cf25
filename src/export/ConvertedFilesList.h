// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// A list of files the editor has made (a property-list array of paths), which the media browser
// shows: the export's outputs at the path of the preference OutputPlistFilePathKey, the camera's
// recordings at RecordedVideoPlistFilePathKey.
class ConvertedFilesList {
public:
    ConvertedFilesList() = delete;

    // The paths listed in the file at `listPath`; empty when there is none. An unreadable
    // list, or one whose root is not an array, is set aside (renamed beside itself).
    static QStringList read(const QString& listPath);
    // Appends `path` unless it is listed already, making the list's folder when missing; the
    // list is replaced atomically, so a failed write leaves the old one. False when it could
    // not be written.
    static bool add(const QString& listPath, const QString& path);
};
