// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace engine::MediaListFile {

// The media list ("AVFileResource.xml" in the library folder): the imported media files in
// their order, each with the name the user sees.
//
//   <media-list version="1">
//     <media path="/home/me/Videos/holiday.mp4" name="holiday.mp4"/>
//   </media-list>
//
// Texts that XML cannot carry are stored as in the project file (ProjectFormat).
inline constexpr int kVersion = 1;

struct Entry {
    QString path;
    QString name;
};

// The entries of `file`: an empty list when there is no such file, nothing (with `error`)
// when it cannot be read or is damaged.
std::optional<std::vector<Entry>> read(const QString& file, QString* error);

// Writes the list atomically; false (with `error`, and the old file untouched) on failure.
bool write(const QString& file, const std::vector<Entry>& entries, QString* error);

}  // namespace engine::MediaListFile
