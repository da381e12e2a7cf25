// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

class CommonTimeline;

// Writes a project document without ever costing the user a file. A document is one project
// file ("Trip.dvproj"); a document of an older release is a folder of that name holding the
// project file, which a save replaces in place, leaving everything else in the folder as it
// is. A document reached through a symbolic link is saved to the link's target, leaving the
// link.
//
// The project file is written into a private folder (SavingFolder) beside the file it
// replaces and renamed over it in one step; it keeps the old file's mode and, where the system
// allows, its group. Nothing else is ever removed or replaced: a read-only project file (as its
// mode says, whoever asks) is not replaced, a file whose loading would be refused (larger than
// a load reads) is not written, and any failure leaves the old file byte for byte as it was.
// Saving folders that killed saves left beside the file go at the next save. Saves and the
// removal of leftovers take one lock, so that a removal on a worker never meets a save.
class DocumentSaver {
public:
    enum class Result {
        Saved,
        WriteFailed,
        NotEnoughSpace,
        NotWritable,
        SwapFailed,
        ReadOnly,
        TooLarge,
        // The saving folder was moved or replaced by someone else during the save.
        FolderReplaced,
    };

    // The file-system steps, replaceable so that tests can make each one fail or act in the
    // middle of a save. `write` writes all of `bytes` to the open file and flushes them to the
    // disk; `rename` is renameat2 with `flags`; both answer 0 or an errno value.
    struct Steps {
        std::function<bool(const QString& folder, qint64 bytes)> freeSpaceEnough;
        std::function<bool(const QString& folder)> writable;
        std::function<int(int file, const QByteArray& bytes)> write;
        std::function<int(int fromFolder, const QString& from, int toFolder, const QString& to, unsigned flags)> rename;
    };
    static Steps systemSteps();

    explicit DocumentSaver(CommonTimeline& timeline, Steps steps = systemSteps());

    // Saves the project as the document `path`; the project itself never changes.
    Result save(const QString& path);
    // Why the last save failed, in the system's words where it gave any; empty after a success.
    const QString& reason() const { return _reason; }

    // Whether the project file a save of the document at `path` would replace is read-only for
    // this user: its mode bits say so (root included), or the system does.
    static bool isReadOnly(const QString& path);
    // Removes the saving folders that killed saves left beside the project file of the
    // document at `path`.
    static void removeLeftovers(const QString& path);
    // The localised message key of an unsuccessful result ("SaveDocumentFailed...").
    static QString messageKey(Result result);

private:
    Result saveLocked(const QString& path);
    // Writes `bytes` as the file `name` of the folder open as `parent` through a saving folder
    // and renames it over the file there (whose state is `old`; null where there is none).
    Result writeIntoPlace(int parent, const QString& name, const QByteArray& bytes, const struct stat* old,
                          const QString& path);
    // Remembers and logs why the save to `path` failed.
    Result fail(Result result, const QString& path, const QString& reason);

    CommonTimeline& _timeline;
    Steps _steps;
    QString _reason;
};
