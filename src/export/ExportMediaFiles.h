// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportResultAlert.h"

#include <QStringList>

class IProgram;

// The media files an export reads, so that one whose file has gone fails with the file's name
// instead of rendering its clips as black and silence.
namespace ExportMediaFiles {

// The files of the media clips (video, sound, pictures, picture-in-picture objects) on the
// program's enabled tracks, each once, in track order; empty without a program.
QStringList used(IProgram* program);
// Those of `paths` that are not a readable file now.
QStringList missing(const QStringList& paths);
// The failure alert for the missing files: one named in the message with its full path in the
// informative text, several named in the message (at most kListed, then an ellipsis).
ExportResultAlert missingAlert(const QStringList& missing);

inline constexpr int kListed = 5;

}  // namespace ExportMediaFiles
