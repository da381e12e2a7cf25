// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <optional>

namespace engine::ProjectMediaFiles {

// The media files a project file (format: ProjectFormat.h) refers to, by their stored absolute
// paths, read without loading the project. Nothing when the file cannot be read or is no
// project file in one piece.
std::optional<QStringList> read(const QString& file);

}  // namespace engine::ProjectMediaFiles
