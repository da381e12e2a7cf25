// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/FileIdentity.h"
#include "shell/KeptAttributes.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class CommonTimeline;
class ProjectFileLocation;

// Writes a project document without ever costing the user a file. A document is one project
// file ("Trip.dvproj"); a document of an older release is a folder of that name holding the
// project file, which a save replaces in place, leaving everything else in the folder as it
// is. A document reached through a symbolic link is saved to the link's target, leaving the
// link. The project file is found as the system finds it (ProjectFileLocation): links and ".."
// lead where an open of the document leads, and the rest is done through the descriptor of
// the folder that really holds the file.
//
// A save replaces only the file it may: a save in place the file the document was opened from
// or last saved to (its FileIdentity); where the document's name now leads to another file (a
// link put there since, a file put in its place, a folder moved), or to none, nothing is
// written and the save answers OtherFile with what the name leads to, so that the user is
// asked. A save to a name the user chose (Save As) replaces what the name leads to when the
// save looks, and nothing that took its place meanwhile.
//
// The project file is written into a private folder (SavingFolder) beside the file it
// replaces and renamed over it in one step; it keeps the old file's group, mode, access list
// and extended attributes, never granting more than the old file did (KeptAttributes).
// Nothing else is ever removed or replaced: a read-only project file (as its mode says,
// whoever asks) is not replaced, a file whose loading would be refused (larger than a load
// reads) is not written, and any failure leaves the old file byte for byte as it was. Saving
// folders that killed saves left beside the file go at the next save. Saves and the removal of
// leftovers take one lock, so that a removal on a worker never meets a save.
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
        // The document's name leads to another file than the one the save may replace, or to
        // none where there was one, or to one where there was none: nothing was written.
        OtherFile,
    };

    // The file-system steps, replaceable so that tests can make each one fail or act in the
    // middle of a save. `write` writes all of `bytes` to the open file and flushes them to the
    // disk; `rename` is renameat2 with `flags`; `setGroup` is fchown of the new file's group and
    // `setAttribute` fsetxattr of one of its extended attributes; all answer 0 or an errno value.
    struct Steps {
        std::function<bool(const QString& folder, qint64 bytes)> freeSpaceEnough;
        std::function<bool(const QString& folder)> writable;
        std::function<int(int file, const QByteArray& bytes)> write;
        std::function<int(int fromFolder, const QString& from, int toFolder, const QString& to, unsigned flags)> rename;
        KeptAttributes::SetGroup setGroup;
        KeptAttributes::SetAttribute setAttribute;
    };
    static Steps systemSteps();

    explicit DocumentSaver(CommonTimeline& timeline, Steps steps = systemSteps());

    // Saves the project as the document `path`; the project itself never changes. The save
    // replaces only the file `replacing` (where it is none: only where there is no file), else
    // it answers OtherFile; without `replacing`, the file the name leads to (the user chose it).
    Result save(const QString& path, const std::optional<FileIdentity>& replacing = std::nullopt);
    // Why the last save failed, in the system's words where it gave any; empty after a success.
    const QString& reason() const { return _reason; }
    // The file the last successful save wrote.
    const FileIdentity& saved() const { return _saved; }
    // After OtherFile: the file the document's name leads to now (none when there is none) and
    // its path, as the system has it.
    const FileIdentity& found() const { return _found; }
    const QString& foundPath() const { return _foundPath; }
    // The file the document at `path` leads to now, as an open would read it; none when there
    // is none or it cannot be reached.
    static FileIdentity identityOf(const QString& path);

    // Whether the project file a save of the document at `path` would replace is read-only for
    // this user: its mode bits say so (root included), or the system does.
    static bool isReadOnly(const QString& path);
    // Removes the saving folders that killed saves left beside the project file of the
    // document at `path`.
    static void removeLeftovers(const QString& path);
    // The localised message key of an unsuccessful result ("SaveDocumentFailed...").
    static QString messageKey(Result result);

private:
    // `replacing`: the file the save may replace; nullopt, whatever the name leads to.
    Result saveLocked(const QString& path, const std::optional<FileIdentity>& replacing);
    // Why the save to the project file at `place` cannot go on, or Saved when it can.
    Result checkPlace(const ProjectFileLocation& place, const QString& path,
                      const std::optional<FileIdentity>& replacing);
    // Writes `bytes` as the project file at `place` through a saving folder and renames it over
    // the file there, which must stay the one the save looked at.
    Result writeIntoPlace(const ProjectFileLocation& place, const QByteArray& bytes, const QString& path);
    // Reads what the new file keeps of the file at `place`, when there is one, into `kept`:
    // Saved, or why the save fails (the file is not the one the save looked at: OtherFile).
    Result readKept(const ProjectFileLocation& place, const QString& path, std::optional<KeptAttributes>& kept);
    // Remembers and logs why the save to `path` failed.
    Result fail(Result result, const QString& path, const QString& reason);
    // The document's name at `path` leads to `found` (at `foundPath`), not to the file the save
    // may replace.
    Result otherFile(const QString& path, const FileIdentity& found, const QString& foundPath);

    CommonTimeline& _timeline;
    Steps _steps;
    QString _reason;
    FileIdentity _saved;
    FileIdentity _found;
    QString _foundPath;
};
