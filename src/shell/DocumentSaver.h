// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class CommonTimeline;
class QTemporaryDir;

// Writes a project document without ever leaving the user with nothing. A document is one
// project file ("Trip.dvproj"); a document of an older release is a folder of that name
// holding the project file, and saving it again in place keeps it a folder (Save As writes a
// file). The project is written into a private folder beside the target, then put in its
// place in one step: renamed over an older file, or exchanged with an older folder
// (renameat2 RENAME_EXCHANGE; where the file system cannot exchange, the old one is moved
// aside, the new one moved in, and the old one put back when that fails). The old document is
// removed only once the new one is in place; any failure leaves it byte for byte as it was.
class DocumentSaver {
public:
    enum class Result { Saved, WriteFailed, NotEnoughSpace, NotWritable, SwapFailed };
    // How a document is written: one project file, or a folder holding it.
    enum class Form { File, Folder };

    // The file-system steps, replaceable so that tests can make each one fail. `exchange`
    // and `rename` answer 0 or an errno value.
    struct Steps {
        std::function<bool(const QString& folder, qint64 bytes)> freeSpaceEnough;
        std::function<bool(const QString& folder)> writable;
        std::function<int(const QString& from, const QString& to)> exchange;
        std::function<int(const QString& from, const QString& to)> rename;
    };
    static Steps systemSteps();

    explicit DocumentSaver(CommonTimeline& timeline, Steps steps = systemSteps());

    // Saves the project as the document `path` in `form`; the project itself never changes.
    Result save(const QString& path, Form form = Form::File);
    // The form a save in place keeps: Folder for a document folder of an older release.
    static Form formOf(const QString& path);
    // The localised message key of an unsuccessful result ("SaveDocumentFailed...").
    static QString messageKey(Result result);

private:
    Result moveIntoPlace(QTemporaryDir& scratchFolder, const QString& scratch, const QString& path);
    Result exchangeWithOld(QTemporaryDir& scratchFolder, const QString& scratch, const QString& path);

    CommonTimeline& _timeline;
    Steps _steps;
};
