// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/PackInstaller.h"

#include "library/FileWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <vector>

namespace {

// Unpacks a zip archive into a temporary folder beside the destination and, only once the archive
// has been read to its end, moves the files into place. install makes that staging folder, then
// runs unpack and moveIn in this order; each stops at its first problem and puts the reason in the
// caller's error string. The staging folder holds the unpacked tree and, apart from it, the files
// that were replaced. moveIn keeps a record of its moves and new folders so that it can undo them.
const QString kMacMetadata = QStringLiteral("__MACOSX");
// Below the staging folder: the files a pack replaced, kept until it is in.
const QString kReplaced = QStringLiteral(".replaced");

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};

QString entryName(archive_entry* entry)
{
    // Null when the stored name cannot be given as UTF-8; the locale's encoding is then tried.
    // With neither, the name is empty, which safeParts turns down.
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    const char* name = archive_entry_pathname(entry);
    return name ? QString::fromLocal8Bit(name) : QString();
}

// The entry's path split into its parts, or an empty list when it may not be unpacked.
QStringList safeParts(const QString& name)
{
    // The colon test catches drive letters such as "C:/x", and with them any name whose second
    // character is a colon.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() > 1 && name[1] == QLatin1Char(':')))
        return {};
    QStringList parts;
    // Both kinds of slash separate parts on every platform: "a\..\b" is refused, while "./a//b"
    // gives "a" and "b". A name of nothing but "." parts also ends as an empty list and is
    // refused.
    for (const QString& part : name.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts;
}

// Where a pack is unpacked below its staging folder.
QString unpackedFolder(const QString& staging)
{
    return staging + QStringLiteral("/pack");
}

// One move done while installing, undone in reverse order on failure.
struct Move {
    QString from;
    QString to;
};

}  // namespace

bool PackInstaller::install(const QString& archivePath, const QString& destination, QString* error,
                            const std::atomic<bool>* cancelled, bool* diskFull) const
{
    bool full = false;
    // A local flag stands in when the caller gave none, so the code below can write through the
    // pointer without testing it.
    if (!diskFull)
        diskFull = &full;
    *diskFull = false;
    const QString parent = QFileInfo(destination).absolutePath();
    if (!QDir().mkpath(parent)) {
        *error = QStringLiteral("%1 cannot be made").arg(parent);
        return false;
    }
    // Made in the destination's parent so that moving the files in is normally a plain rename on
    // one file system. The folder and all that is left in it go when this object leaves scope, on
    // success and on failure.
    QTemporaryDir staging(parent + QStringLiteral("/.unpack-XXXXXX"));
    if (!staging.isValid()) {
        *error = QStringLiteral("No temporary folder can be made in %1").arg(parent);
        return false;
    }
    return unpack(archivePath, staging, error, cancelled, diskFull) && moveIn(staging.path(), destination, error);
}

bool PackInstaller::unpack(const QString& archivePath, const QTemporaryDir& staging, QString* error,
                           const std::atomic<bool>* cancelled, bool* diskFull) const
{
    const QString target = unpackedFolder(staging.path());
    std::unique_ptr<archive, ArchiveCloser> reader(archive_read_new());
    // Zip is the one format switched on, so an archive of another kind fails to open or at its
    // first header.
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), std::size_t{64} * 1024)
        != ARCHIVE_OK) {
        *error =
            QStringLiteral("The pack cannot be read: %1").arg(QString::fromUtf8(archive_error_string(reader.get())));
        return false;
    }
    if (!QDir().mkpath(target)) {
        *error = QStringLiteral("%1 cannot be made").arg(target);
        return false;
    }
    // Read once, before the first byte is written, so the running total of the whole pack can be
    // compared with it.
    const qint64 room = QStorageInfo(target).bytesAvailable();
    qint64 total = 0;
    std::vector<char> buffer(std::size_t{64} * 1024);
    for (;;) {
        // Looked at once per entry, so a cancel during a large file takes effect after that file
        // is written.
        if (cancelled && *cancelled) {
            *error = QStringLiteral("Cancelled");
            return false;
        }
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return true;
        // Stricter than the library requires: a mere warning (ARCHIVE_WARN) refuses the pack as
        // well.
        if (status != ARCHIVE_OK) {
            *error =
                QStringLiteral("The pack is damaged: %1").arg(QString::fromUtf8(archive_error_string(reader.get())));
            return false;
        }
        const QString name = entryName(entry);
        const QStringList parts = safeParts(name);
        const mode_t type = archive_entry_filetype(entry);
        // A hard link can carry a regular file's type, so it is asked for separately; symbolic
        // links and devices fail the type test.
        if (parts.isEmpty() || archive_entry_hardlink(entry) || (type != AE_IFREG && type != AE_IFDIR)) {
            *error = QStringLiteral("The pack holds an entry that may not be unpacked: %1").arg(name);
            return false;
        }
        // The entry's data need not be read: asking for the next header skips it.
        if (parts.first() == kMacMetadata)
            continue;
        const QString path = target + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        if (type == AE_IFDIR) {
            if (!QDir().mkpath(path)) {
                *error = QStringLiteral("%1 cannot be made").arg(path);
                return false;
            }
            continue;
        }
        QFile out(path);
        // Unbuffered, so a failed write shows up in writeAll and not at the close. Truncate lets a
        // later entry of the same name replace the earlier one.
        const auto mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered;
        // The parent is made here because an archive may list a file without, or before, an entry
        // for its folder.
        if (!QDir().mkpath(QFileInfo(path).path()) || !out.open(mode)) {
            *error = QStringLiteral("%1 cannot be written").arg(path);
            return false;
        }
        for (;;) {
            const la_ssize_t read = archive_read_data(reader.get(), buffer.data(), buffer.size());
            if (read < 0) {
                *error = QStringLiteral("The pack is damaged: %1")
                             .arg(QString::fromUtf8(archive_error_string(reader.get())));
                return false;
            }
            if (read == 0)
                break;
            total += read;
            // Counts the bytes really unpacked, over all entries and before they are written, and
            // not the sizes the archive states. With a cap of 1000, a total of 1000 passes and
            // 1001 is refused.
            if (total > _maxBytes) {
                *error = QStringLiteral("The pack unpacks to more than %1 bytes").arg(_maxBytes);
                return false;
            }
            if (total > room || !FileWrite::writeAll(out, buffer.data(), read, diskFull)) {
                *diskFull = *diskFull || total > room;
                *error = QStringLiteral("%1 cannot be written: %2")
                             .arg(path, *diskFull ? QStringLiteral("the disk is full") : out.errorString());
                return false;
            }
        }
    }
}

// Moves every file of the unpacked pack to its place below `destination`, the files it
// replaces set aside in the staging folder; any failure moves everything back and removes
// the folders made on the way.
bool PackInstaller::moveIn(const QString& staging, const QString& destination, QString* error)
{
    const QString unpacked = unpackedFolder(staging);
    std::vector<Move> moves;
    QStringList madeFolders;
    // Climbs to the nearest folder that exists, then makes the missing ones from the top down. If
    // only /a exists, /a/b/c records /a/b and then /a/b/c, so walking the record backwards removes
    // the deepest first.
    const auto makeFolder = [&](const QString& folder) {
        QStringList missing;
        for (QString walk = folder; !QFileInfo::exists(walk); walk = QFileInfo(walk).path())
            missing.prepend(walk);
        for (const QString& dir : std::as_const(missing)) {
            if (!QDir().mkdir(dir))
                return false;
            madeFolders.append(dir);
        }
        // False when a file already stands where the folder should be.
        return QFileInfo(folder).isDir();
    };
    // Recorded only after the rename worked, so the undo touches nothing that was not moved.
    // QFile::rename does not overwrite, which is why an existing target must be set aside first.
    const auto move = [&](const QString& from, const QString& to) {
        if (!makeFolder(QFileInfo(to).path()) || !QFile::rename(from, to))
            return false;
        moves.push_back({from, to});
        return true;
    };

    // Listed first: the moves change the tree being walked.
    QStringList relatives;
    const QDir source(unpacked);
    // Hidden is needed for dot files; without it they would be left in staging and lost with it.
    QDirIterator entries(unpacked, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        relatives.append(source.relativeFilePath(entries.next()));

    bool ok = makeFolder(destination);
    for (qsizetype i = 0; ok && i < relatives.size(); ++i) {
        const QString& relative = relatives[i];
        const QString from = unpacked + QLatin1Char('/') + relative;
        const QString to = destination + QLatin1Char('/') + relative;
        // Folders are made and not moved, so one that already exists keeps its other files, and an
        // empty one in the pack still arrives.
        if (QFileInfo(from).isDir()) {
            ok = makeFolder(to);
            continue;
        }
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too. A
        // folder standing where a file must go fails the install.
        const QFileInfo existing(to);
        if (existing.exists() || existing.isSymLink())
            ok = !existing.isDir() && move(to, staging + QLatin1Char('/') + kReplaced + QLatin1Char('/') + relative);
        ok = ok && move(from, to);
    }
    if (ok)
        return true;
    *error = QStringLiteral("The pack could not be moved into %1").arg(destination);
    // The order matters for a replaced file: its moves are old file to .replaced, then new file to
    // its place. Undone backwards, the new file leaves the name free before the old one returns to
    // it.
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        QFile::rename(it->to, it->from);
    // Runs after the files are back, since rmdir removes only empty folders.
    for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
        QDir().rmdir(*it);
    return false;
}
