// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/program/EngineLimits.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class CommonTimeline;

// Saving, loading and starting projects, offered by CommonTimeline (saveToFile, loadFromFile,
// clearTimeline). Each operation answers why it failed, or an empty text on success; a failure
// is also written to the log.
//
// A project document is one project file; a document of an older release is a folder that
// holds the project file kDocumentFileName, and is read and written as well. The file itself
// is the engine's (ISerialize), to which the model adds the properties "ProjectType" (1 for
// 4:3, else 0) and "ProjectVersion" (kProjectVersion). Loading a file of an older version
// upgrades its tracks (ProjectUpgrade).
class ProjectFile {
public:
    // The track layout this editor writes; older projects are upgraded, newer ones refused.
    static constexpr int32_t kProjectVersion = 3;
    // The largest project file opened (the engine's limit, some 50,000 clips), so that an open
    // always ends in seconds; a larger one is refused with that reason before it is read, and
    // no save writes one.
    static constexpr qint64 kMaxFileBytes = engine::kMaxProjectFileBytes;
    // The project file inside a document folder of an older release.
    static const QString kDocumentFileName;
    // The program properties the model keeps.
    static constexpr const wchar_t* kProjectTypeName = L"ProjectType";
    static constexpr const wchar_t* kProjectVersionName = L"ProjectVersion";

    explicit ProjectFile(CommonTimeline& timeline) : _timeline(timeline) {}

    // The project file of the document at `path`: the file inside it when `path` is a folder,
    // else `path` itself.
    static QString projectFilePath(const QString& path);

    // Writes the project to `path` (see projectFilePath), atomically. `documentPath`, when not
    // empty, is where the document will live once moved into place (a save may go to a scratch
    // folder first); media paths are stored relative to it. The model does not change.
    QString save(const QString& path, const QString& documentPath);
    // The bytes save() would write for the document at `documentPath` (a file, or an older
    // document folder whose project file they are), in `bytes`, for a caller that writes the
    // file itself; why not, or an empty text. The model does not change.
    QString document(const QString& documentPath, QByteArray& bytes);
    // Whether the last save() failed because the disk had no room for the file.
    bool lackedSpace() const { return _lackedSpace; }
    // Whether the last save() or document() failed because the file would be larger than
    // kMaxFileBytes.
    bool tooLarge() const { return _tooLarge; }
    // Replaces the project by the document at `path`. Nothing changes when the file cannot be
    // read, is not a project, is damaged or comes from a newer version. On success the tracks
    // are rebuilt (upgraded first when the file is older), the project type is the file's,
    // missFiles() lists each missing media file once, and a fresh undo manager starts.
    QString load(const QString& path);
    // The two halves of load(), for an open that reads on a worker thread. read() touches
    // neither the model's tracks nor the user defaults (`path` is already resolved): it checks
    // the file and has the engine read it whole and take it over, or leaves everything as it
    // was; missFiles() then lists the missing media. takeOver(), on the main thread after a
    // successful read(), rebuilds the model's tracks from it with a fresh undo manager, laid
    // out as the model lays its tracks (a file laid out by hand is mended the same way every
    // time). The model's consistency check then runs; should anything remain that the model
    // cannot hold, the project becomes an empty one and takeOver() says why.
    QString read(const QString& path);
    QString takeOver(const QString& path);
    // Replaces the project by a clean empty project of `projectType` (0 16:9, 1 4:3) with a
    // fresh undo manager.
    QString clear(int projectType);

private:
    // What every save does first: the document remembered, the model's properties set and the
    // engine told where the project file will live (`document` itself, or its project file
    // when the document is a folder: `intoFolder`). Null without a project.
    ComPtr<ISerialize> prepareSave(const QString& document, bool intoFolder);
    // Why the engine's answer `saved` for the save to `path` failed, or an empty text.
    QString saveFailure(int32_t saved, const QString& path);
    // The end of a load and of a new project: the shape, the render size, the upgrade when
    // asked, the tracks rebuilt and a fresh undo manager (none meanwhile, so the rebuild
    // records nothing).
    void takeNewContent(int projectType, bool upgrade);
    // Removes the engine's transitions and linked sounds that no main track clip took when the
    // tracks were rebuilt (a damaged file: a clip too short to reach its transition).
    void dropUnheldMainTrackClips();
    // Removes the engine's clips of no length (a transition may be as short as its neighbours
    // make it): the model's clips last a frame at least. Each is logged.
    void dropClipsOfNoLength();

    CommonTimeline& _timeline;
    bool _lackedSpace = false;
    bool _tooLarge = false;
};
