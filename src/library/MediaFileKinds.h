// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The kinds of media file the media browser lists, by extension: the three extension lists it
// is given (semicolon-separated, lower case) and the tests over them.
namespace MediaFileKinds {

enum FileType { Unknown = -1, Video = 0, Audio = 1, Picture = 2 };

extern const QString kVideoExtensions;
extern const QString kAudioExtensions;
extern const QString kPictureExtensions;

// The entries of a semicolon-separated extension list.
QStringList extensionList(const QString& extensions);
// Whether `path` names a file of the kind of `extensions`: false for an existing folder or a
// name without an extension; otherwise true when the extension, in lower case, is one of the
// entries (a file need not exist).
bool hasExtensionOf(const QString& path, const QStringList& extensions);
bool isVideoFile(const QString& path);
bool isAudioFile(const QString& path);
bool isPictureFile(const QString& path);
// Video, Audio or Picture, tested in that order; Unknown for anything else.
FileType fileType(const QString& path);

}  // namespace MediaFileKinds
