// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// A list of files the editor has made (a property-list array of paths), which the media browser
// shows: the export's outputs at the path of the preference OutputPlistFilePathKey, the camera's
// recordings at RecordedVideoPlistFilePathKey.
class ConvertedFilesList {
public:
    // The list kept in the file at `listPath`.
    explicit ConvertedFilesList(QString listPath) : _listPath(std::move(listPath)) {}

    // The paths listed; empty when there is no list file. An unreadable list, or one whose
    // root is not an array, is set aside (renamed beside itself).
    QStringList read() const;
    // Appends `path` unless it is listed already, making the list's folder when missing; the
    // list is replaced atomically, so a failed write leaves the old one. False when it could
    // not be written.
    bool add(const QString& path) const;

private:
    QString _listPath;
};
