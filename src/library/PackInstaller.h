// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>

class QTemporaryDir;

// Installs a downloaded resource pack (a zip archive) into a folder, all or nothing: the
// archive is unpacked into a temporary folder beside the destination, read to its end and
// checked entry by entry, then its files are moved in (replacing files of the same name).
// The whole pack is refused when an entry's path is absolute or holds "..", when an entry is
// a link, a device or anything but a file or folder, when the unpacked total passes the cap
// or the free space, or when the archive is damaged. "__MACOSX" entries are skipped. On any
// failure the destination is left exactly as it was. Runs on any thread.
class PackInstaller {
public:
    static constexpr qint64 kDefaultMaxUnpackedBytes = qint64(2) << 30;

    explicit PackInstaller(qint64 maxUnpackedBytes = kDefaultMaxUnpackedBytes) : _maxBytes(maxUnpackedBytes) {}

    // False, with the reason in `error`, when the pack was refused, could not be installed or
    // `cancelled` was set while unpacking; `diskFull` (when given) then says whether the disk
    // had no room for it.
    bool install(const QString& archivePath, const QString& destination, QString* error,
                 const std::atomic<bool>* cancelled = nullptr, bool* diskFull = nullptr) const;

private:
    // Unpacks the archive into the staging folder's "pack" folder.
    bool unpack(const QString& archivePath, const QTemporaryDir& staging, QString* error,
                const std::atomic<bool>* cancelled, bool* diskFull) const;
    static bool moveIn(const QString& staging, const QString& destination, QString* error);

    qint64 _maxBytes;
};
