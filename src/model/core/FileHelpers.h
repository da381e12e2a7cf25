// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File and folder helpers: existence and permission tests, folder creation, free names,
// free space, the user's folders, digests and the remembered-file dictionary. All of them
// are safe on any thread except the ones that show an alert or a folder chooser.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// An existing folder / an existing item that is not a folder. Empty paths give false.
bool FolderExist(const QString& path);
bool FileExist(const QString& path);
// Whether the current user may write / read the item (false when it does not exist).
bool ItemWritable(const QString& path);
bool ItemReadable(const QString& path);
// Why the item at `path` cannot be read as a file, in a few plain words: "it is not there",
// "it cannot be read: <the system's message>", "it is not a plain file" or "it is empty".
// Empty when it opens as a plain file with something in it.
QString whyFileCannotBeRead(const QString& path);

// Makes the folder and any missing parents; true when a folder is there afterwards. An
// empty path, or a file in the way, gives false.
bool MakeSureFolderExist(const QString& path);

// `path` when nothing is there (its parent folder is made first), otherwise the first free
// numbered name: clip.mp4 becomes clip-1.mp4, then clip-2.mp4; a name without extension
// becomes name-1.
QString AutoRenameItem(const QString& path);
// The first free name "<base>-<n>.<extension>" (or "<base>-<n>") for n, n + 1, ...
QString AutoRenameItemWithNo(const QString& base, const QString& extension, int n);

// Asks the user for a folder, opening on `path` when it is a folder (or when there is no
// fallback), else on `fallback`. A chosen folder without write permission is refused with
// an alert. Empty when the user cancels or the folder is refused.
QString RepickFolder(const QString& path, const QString& fallback);
// Permission checks that tell the user (alert) when they fail.
bool VerifyFolderReadWritePrivilege(const QString& path);
bool VerifyFolderReadPrivilege(const QString& path);
bool VerifyFolderWritePrivilege(const QString& path);

// Free bytes for the user on the file system holding `path` (or its nearest existing
// parent); nullopt when that cannot be read.
using FreeSpaceQuery = std::function<std::optional<qint64>(const QString& path)>;
std::optional<qint64> freeSpaceForPath(const QString& path);
// Replaces the file-system query (tests); an empty function restores it.
void setFreeSpaceQuery(FreeSpaceQuery query);
// True when the file system holding `path` has at least `bytes` free (no margin). False when
// the free size cannot be read.
bool isFreeSpaceEnough(const QString& path, qint64 bytes);
// The mount point of the file system holding `path` ("/" when it cannot be found): paths
// with the same answer share their free space.
QString getVolumeNameForPath(const QString& path);

// The user's home folder from the password database (the environment's HOME when the user
// has no entry).
QString RealHomeDirectory();
// The folder stored in the preferences under `key` when it exists, else none: the caller then
// takes its default folder, made when something is written into it (the preference itself is
// left as it is).
std::optional<QString> GetFolderForKey(const QString& key);
// Puts the file into `folder` under a free name, as a hard link or, when linking fails, as a
// copy. The new path, or empty when neither worked.
QString linkOrCopyFilePathToFolder(const QString& path, const QString& folder);
// True for paths in the folders the editor itself writes to or the user keeps media in: the
// product's data folder, Videos, Pictures, Music and Downloads.
bool isAuthoredFilePath(const QString& path);

// MD5 of a file's bytes / of a text's UTF-8 bytes as 32 lower-case hex digits; empty for an
// unreadable or empty file and for an empty text.
QString MD5String(const QString& path);
QString TQMD5(const QString& text);

// The remembered-file dictionary in the user defaults under `key` (path -> path). Files are
// reached by their plain paths; the dictionary keeps the list of files the user chose, at most
// kMaxRememberedFiles of them (files that are gone leave first), and is written only when it
// changes.
inline constexpr int kMaxRememberedFiles = 100;
bool storeFileURLWithBookmark(const QString& path, const QString& key);
// The remembered path for `path`, or `path` itself when none is stored.
QString getPathStoreBookmark(const QString& path, const QString& key);
