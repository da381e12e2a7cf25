// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/ProjectFile.h"

#include "engine/EngineSetup.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/com/WideString.h"
#include "model/project/CommonTimeline.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/StringHelpers.h"
#include "model/project/ModelConsistency.h"
#include "model/project/ProjectChangeHook.h"
#include "model/project/ProjectUpgrade.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/clips/VideoClip.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/ITrack.h"

#include <QDir>
#include <QFileInfo>

#include <set>

// Moves projects between disk, engine and model. Both ways of saving share prepareSave(), which
// readies the program, and saveFailure(), which turns the engine's answer into text. A load has
// two steps in fixed order: read() examines the file before the engine takes it in, then
// takeOver() rebuilds the model from the engine through takeNewContent() and tests the result,
// falling back on clear(). Error texts are the only sign of failure, so callers must test them for
// being empty.
const QString ProjectFile::kDocumentFileName = QStringLiteral("project.xml");

namespace {

ComPtr<ISerialize> serializerOf(const CommonTimeline& timeline)
{
    // A timeline without a program gives a null serializer, which the callers report as having no
    // project.
    return timeline.program() ? ComPtr<IProgram>(timeline.program()).as<ISerialize>() : ComPtr<ISerialize>();
}

int32_t intProperty(IProgram* program, const wchar_t* name)
{
    // The call's result is ignored, with 0 to fall back on: a document without a version then
    // counts as older than kProjectVersion and is upgraded, and one without a type counts as type
    // 0.
    int32_t value = 0;
    program->GetIntProperty(name, &value);
    return value;
}

QString logged(const QString& error)
{
    WriteLog(error);
    return error;
}

// Why the document at `path` cannot be read at all, or an empty text.
QString unreadable(const QString& path)
{
    const QString file = ProjectFile::projectFilePath(path);
    const QFileInfo document(path);
    if (!document.exists())
        return QStringLiteral("The project %1 does not exist.").arg(quotedPath(path));
    // `document` is the path as given and `file` the project file it leads to; they differ only
    // for a folder, which may exist without holding a project.
    if (document.isDir() && !QFileInfo::exists(file))
        return QStringLiteral("The folder %1 holds no project.").arg(quotedPath(path));
    // A pipe or a device would keep the reader waiting, or reading, for ever.
    if (!QFileInfo(file).isFile())
        return QStringLiteral("%1 is neither a project file nor a project folder.").arg(quotedPath(path));
    if (QFileInfo(file).size() == 0)
        return QStringLiteral("The project file %1 is empty.").arg(quotedPath(path));
    // A file of exactly kMaxFileBytes is still accepted.
    if (QFileInfo(file).size() > ProjectFile::kMaxFileBytes)
        return QStringLiteral("The project %1 is larger than %2 MB, the most a project holds.")
            .arg(quotedPath(path))
            .arg(ProjectFile::kMaxFileBytes / (qint64{1024} * 1024));
    return {};
}

QString damaged(const QString& path, const QString& why)
{
    return QStringLiteral("The project %1 is damaged: %2.").arg(quotedPath(path), why);
}

// What an engine result of reading the document at `path` means for the user. `header` is
// true for the first look at the file, false for the load of the whole file.
QString readFailure(int32_t result, const QString& path, bool header)
{
    switch (result) {
    case NLE_FILE_ERROR: return QStringLiteral("The project %1 cannot be read.").arg(quotedPath(path));
    case NLE_VERSION_ERROR:
        return QStringLiteral("%1 was saved by a newer version of the editor.").arg(quotedPath(path));
    case NLE_FORMAT_ERROR:
        return header ? QStringLiteral("%1 is not a project file, or it is damaged.").arg(quotedPath(path))
                      : QStringLiteral("The project %1 is damaged.").arg(quotedPath(path));
    default: return QStringLiteral("The project %1 could not be opened (error %2).").arg(quotedPath(path)).arg(result);
    }
}

// Removes every track of the group.
void emptyGroup(ITrackGroup* group)
{
    int32_t count = 0;
    // The count is read anew on each round and track 0 is taken each time, as the rest move up.
    // Leaving at the first failure matters: the count would not fall and the loop would never end.
    while (group && group->GetTrackCount(&count) == NLE_OK && count > 0) {
        ComPtr<ITrack> track;
        if (group->GetTrack(0, track.put()) != NLE_OK || group->RemoveTrack(track.get()) != NLE_OK)
            return;
    }
}

// Removes from `track` the engine clips that are not in `held`, with a log line each.
void removeClipsNotIn(ITrack* track, const std::set<IClip*>& held, const char* what)
{
    int32_t count = 0;
    // Goes from the last clip to the first, so that a removal does not shift the indexes still to
    // come. A null track or a failed count starts at -1 and skips the loop.
    for (int32_t index = track && track->GetClipCount(&count) == NLE_OK ? count - 1 : -1; index >= 0; --index) {
        ComPtr<IClip> clip;
        // A clip that cannot be fetched is left alone, since nothing shows whether it is held.
        if (track->GetClip(index, clip.put()) != NLE_OK || held.count(clip.get()))
            continue;
        // Asked before the removal, because afterwards the clip has no position on this track to
        // log.
        int64_t position = 0;
        track->GetClipPosition(clip.get(), &position);
        if (track->RemoveClip(clip.get()) == NLE_OK)
            WriteLog(QStringLiteral("Project load: dropped a %1 at %2 ms that no main track clip holds")
                         .arg(what)
                         .arg(position));
    }
}

}  // namespace

QString ProjectFile::projectFilePath(const QString& path)
{
    // A path that does not exist yet is no folder, so a first save there writes a single file.
    return QFileInfo(path).isDir() ? QDir(path).filePath(kDocumentFileName) : path;
}

QString ProjectFile::save(const QString& path, const QString& documentPath)
{
    const QString document = documentPath.isEmpty() ? path : documentPath;
    // Whether the document is a folder is judged by `path`, where the save goes, because the
    // document's final place may not exist yet. With a scratch folder as `path`, the project
    // file's name is added to `document` as well.
    const ComPtr<ISerialize> serialize = prepareSave(document, QFileInfo(path).isDir());
    if (!serialize)
        return logged(QStringLiteral("There is no project to save."));
    return saveFailure(serialize->Save(getWCharString(projectFilePath(path)).c_str()), path);
}

QString ProjectFile::document(const QString& documentPath, QByteArray& bytes)
{
    const ComPtr<ISerialize> serialize = prepareSave(documentPath, QFileInfo(documentPath).isDir());
    if (!serialize)
        return logged(QStringLiteral("There is no project to save."));
    return saveFailure(serialize->SaveToBytes(&bytes), documentPath);
}

ComPtr<ISerialize> ProjectFile::prepareSave(const QString& document, bool intoFolder)
{
    storeFileURLWithBookmark(document, DefaultBookMarkKeyValue);  // not the scratch folder a save may go through
    ComPtr<ISerialize> serialize = serializerOf(_timeline);
    if (!serialize)
        return serialize;
    IProgram* program = _timeline.program();
    // Set before the engine serializes, so that the file carries both values for read() and
    // takeOver() to find.
    program->SetIntProperty(kProjectTypeName, _timeline.curProjectType());
    program->SetIntProperty(kProjectVersionName, kProjectVersion);
    const QString projectFile = intoFolder ? QDir(document).filePath(kDocumentFileName) : document;
    // This must be the final place of the project file, not the scratch one, because media paths
    // are stored relative to it.
    setDocmentPath(getWCharString(projectFile).c_str());
    return serialize;
}

QString ProjectFile::saveFailure(int32_t saved, const QString& path)
{
    // Both flags are assigned on each call, so a success clears what an earlier failure left.
    _lackedSpace = saved == NLE_DISK_FULL;
    _tooLarge = saved == NLE_TOO_LARGE;
    if (_lackedSpace)
        return logged(
            QStringLiteral("The disk of %1 is full: the project could not be saved there.").arg(quotedPath(path)));
    if (_tooLarge)
        return logged(QStringLiteral("The project would be larger than %1 MB, the most a project holds: it was "
                                     "not saved to %2.")
                          .arg(kMaxFileBytes / (qint64{1024} * 1024))
                          .arg(quotedPath(path)));
    if (saved != NLE_OK)
        return logged(
            QStringLiteral("The project could not be saved to %1 (error %2).").arg(quotedPath(path)).arg(saved));
    return {};
}

QString ProjectFile::load(const QString& path)
{
    const QString resolved = getPathStoreBookmark(path, DefaultBookMarkKeyValue);
    const QString error = read(resolved);
    // The model is rebuilt only after a successful read; on an error it still matches the content
    // the engine kept.
    return error.isEmpty() ? takeOver(resolved) : error;
}

QString ProjectFile::read(const QString& path)
{
    const ComPtr<ISerialize> serialize = serializerOf(_timeline);
    if (!serialize)
        return logged(QStringLiteral("There is no project to load into."));
    const QString file = projectFilePath(path);
    // Comes before the engine opens anything, so that the looks below meet only a regular file
    // that is not empty and within the size limit.
    if (const QString error = unreadable(path); !error.isEmpty())
        return logged(error);
    const std::wstring wideFile = getWCharString(file);
    int32_t version = 0, type = 0;
    // Both properties are looked up in the file without loading it, so a refusal here leaves the
    // open project alone. NLE_NOT_FOUND is no error: the value stays 0, as for a document that
    // lacks the property.
    int32_t looked = serialize->GetFileIntProperty({.path = wideFile.c_str(), .name = kProjectVersionName}, &version);
    // The second look is skipped after a real error, which would otherwise be overwritten in
    // `looked`.
    if (looked == NLE_OK || looked == NLE_NOT_FOUND)
        looked = serialize->GetFileIntProperty({.path = wideFile.c_str(), .name = kProjectTypeName}, &type);
    if (looked != NLE_OK && looked != NLE_NOT_FOUND)
        return logged(readFailure(looked, path, true));
    // With kProjectVersion at 3, version 4 is refused here, 3 loads as it is, 0 to 2 are upgraded
    // later by takeOver(), and -1 counts as damage.
    if (version > kProjectVersion)
        return logged(readFailure(NLE_VERSION_ERROR, path, true));
    if (version < 0)
        return logged(damaged(path, QStringLiteral("it names the unknown project version %1").arg(version)));
    if (type != 0 && type != 1)
        return logged(damaged(path, QStringLiteral("it names the unknown project type %1").arg(type)));

    DisableNoteProjectFileChanged quiet;
    const QStringList earlierMissing = _timeline.missFiles();
    // Emptied first, so that the list holds this load's reports alone; the earlier list returns if
    // the load fails.
    _timeline.setMissFiles({});  // the engine reports missing media while it loads
    if (const int32_t loaded = serialize->Load(wideFile.c_str()); loaded != NLE_OK) {
        _timeline.setMissFiles(earlierMissing);
        return logged(readFailure(loaded, path, false));
    }
    QStringList missing = _timeline.missFiles();
    // A media file used by several clips may be reported more than once.
    missing.removeDuplicates();
    _timeline.setMissFiles(missing);
    return {};
}

QString ProjectFile::takeOver(const QString& path)
{
    // Also covers clear() below, whose own switch nests inside this one.
    DisableNoteProjectFileChanged quiet;
    IProgram* program = _timeline.program();
    const int projectType = intProperty(program, kProjectTypeName) != 0 ? 1 : 0;
    // The version is now the loaded program's own. The rebuild ends by tidying the
    // picture-in-picture list, which is why the check below can ask for its default, the tidy
    // rule.
    takeNewContent(projectType, intProperty(program, kProjectVersionName) < kProjectVersion);
    // What the layout could not mend the model cannot hold: an empty project instead.
    const QStringList problems = ModelConsistency::problems(_timeline);
    if (problems.isEmpty())
        return {};
    // All problems go to the log, but only the first reaches the caller.
    for (const QString& problem : problems)
        WriteLog(QStringLiteral("Project load: %1").arg(problem));
    clear(projectType);
    return logged(damaged(path, problems.first()));
}

QString ProjectFile::clear(int projectType)
{
    IProgram* program = _timeline.program();
    if (!program)
        return logged(QStringLiteral("There is no project to empty."));
    DisableNoteProjectFileChanged quiet;
    // The engine's groups must be empty before takeNewContent(), which builds the model's tracks
    // from what the engine holds.
    emptyGroup(_timeline.trackGroupWithType(TrackGroup::Video).get());
    emptyGroup(_timeline.trackGroupWithType(TrackGroup::Audio).get());
    // Marks the emptied program as current, in keeping with the `false` for the upgrade below.
    program->SetIntProperty(kProjectVersionName, kProjectVersion);
    _timeline.setMissFiles({});
    takeNewContent(projectType == 1 ? 1 : 0, false);
    return {};
}

void ProjectFile::dropUnheldMainTrackClips()
{
    const std::shared_ptr<CommonTrack> main = _timeline.CommonTrackByType({TrackType::Video, 0});
    if (!main)
        return;
    // Split by engine track: transitions lie on the picture track beside the clips and belong in
    // its set, or they would be removed as unheld.
    std::set<IClip*> pictures, sounds;
    for (const std::shared_ptr<CommonClip>& clip : main->getAllClips()) {
        pictures.insert(clip->clipPointerValue());
        if (const auto video = std::dynamic_pointer_cast<VideoClip>(clip)) {
            if (video->getTransitionClip())
                pictures.insert(video->getTransitionClip());
            if (video->audioClip())
                sounds.insert(video->audioClip()->clipPointerValue());
        }
    }
    // Relies on the model's tracks having been rebuilt already; with a stale list, clips in use
    // would be dropped.
    removeClipsNotIn(main->trackPointerValue(), pictures, "transition");
    removeClipsNotIn(main->audioITrack(), sounds, "linked sound");
}

void ProjectFile::dropClipsOfNoLength()
{
    for (const TrackGroup groupType : {TrackGroup::Video, TrackGroup::Audio}) {
        for (const ComPtr<ITrack>& track :
             CommonTimeline::tracksOfGroup(_timeline.trackGroupWithType(groupType).get())) {
            int32_t count = 0;
            for (int32_t index = track->GetClipCount(&count) == NLE_OK ? count - 1 : -1; index >= 0; --index) {
                ComPtr<IClip> clip;
                int32_t kind = NLE_CLIP_TRANSITION;
                int64_t position = 0;
                // Transitions are passed over whatever their length. A clip whose kind cannot be
                // read is kept as well.
                if (track->GetClip(index, clip.put()) != NLE_OK || clip->GetKind(&kind) != NLE_OK
                    || kind == NLE_CLIP_TRANSITION || clip->GetDuration() > 0)
                    continue;
                track->GetClipPosition(clip.get(), &position);
                if (track->RemoveClip(clip.get()) == NLE_OK)
                    WriteLog(QStringLiteral("Project load: dropped a clip of no length at %1 ms").arg(position));
            }
        }
    }
}

void ProjectFile::takeNewContent(int projectType, bool upgrade)
{
    // The order matters from here on: old undo steps go before the tracks they refer to are
    // replaced.
    releaseCommonUndoManager();
    _timeline.setNewProjectType(projectType);
    _timeline.setStreamRenderSize(QSizeF(g_PreviewVideoWidth, g_PreviewVideoHeight));
    // Runs before the rebuild, so that the model is built from tracks already in the current
    // layout.
    if (upgrade)
        ProjectUpgrade(_timeline).run();
    // Also before the rebuild, so that no model clip is made for these; the consistency check
    // would reject a clip without length.
    dropClipsOfNoLength();
    _timeline.initDatasFromNLESevice();
    // A file laid out by hand (or damaged) gets the main track's own layout: clips end to end
    // from the start, transitions as long as their neighbours allow, and nothing on the main
    // or linked sound track that no clip holds.
    dropUnheldMainTrackClips();
    // Follows the removal above, so that the layout works on an engine track holding just the
    // clips the model knows.
    _timeline.sortVideoTrackClips();
    _timeline.autoAdjustPIPTracks();
    // Comes last, so that the new manager starts without any step from the rebuild or the layout.
    renewCommonUndoManager();
}
