// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/EngineLimits.h"

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IFontLibrary.h"
#include "engine/interfaces/INLEResourceLib.h"
#include "engine/interfaces/INLEResourceMgr.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/IProgram.h"
#include "engine/interfaces/ITrack.h"
#include "engine/interfaces/ITrackGroup.h"
#include "model/clips/CommonClip.h"
#include "model/resources/CommonResource.h"
#include "model/project/CommonTrack.h"
#include "model/project/PIPTrackDrag.h"
#include "model/project/TrackGap.h"

#include <QHash>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CommonTimelineDelegate;

// While true, autoAdjustPIPTracks() does nothing: a multi-step edit keeps a picture-in-picture
// track that is empty only for a moment.
extern std::atomic<bool> g_disableAutoAjustPIPTrack;
// The timeline views' reload gate (true at start): whether the project-changed notice rebuilds
// the timeline views. Closed only through HoldTimelineReload, which gives it back as it found it.
extern std::atomic<bool> g_noteFlushTimelineInterface;

// The project: one object per process (defaultCommonTimeline()) that owns the editing
// engine's service and program, the resource and font libraries, and the tracks of the
// timeline wrapped as CommonTrack: the main video track, the effect track, the list of
// picture-in-picture tracks, the title track, and the audio, record and music tracks. A new
// or opened project replaces the content, not the object.
//
// Editing runs on the main thread. A file import's worker only makes media resources and adds
// them to the media list; its clips are placed on the main thread under timelineInfoLock().
// The operations that walk all tracks visit them in allTrack() order.
class CommonTimeline {
public:
    // The project object, made on first use and never destroyed.
    static CommonTimeline& defaultCommonTimeline();

    CommonTimeline(const CommonTimeline&) = delete;
    CommonTimeline& operator=(const CommonTimeline&) = delete;

    // --- Engine, tracks and streams -----------------------------------------------------

    // Makes a new editing service with its program, registers the engine event sink and
    // rebuilds the tracks (a fresh service gets all seven kinds), in place of any service held
    // before; the project type is 16:9 again. Run by the constructor; tests run it for a
    // fresh project. Without a service the object stays empty and every engine-backed
    // operation does nothing.
    void initService();
    INLEService* service() const { return _service.get(); }
    INLEService* sevicePointerValue() const { return _service.get(); }
    IProgram* program() const { return _program.get(); }
    // The resource and font libraries; null until the background start has set them.
    ComPtr<INLEResourceLib> resource() const;
    ComPtr<IFontLibrary> fontLibrary() const;

    // The engine levels of the title track (video group) and the music track (audio group).
    static constexpr int32_t kTitleTrackLevel = 100;
    static constexpr int32_t kMusicTrackLevel = 3;
    // The engine's video or audio track group; null without a program.
    ComPtr<ITrackGroup> trackGroupWithType(TrackGroup group) const;
    // The group's tracks in group order; none for a null group.
    static std::vector<ComPtr<ITrack>> tracksOfGroup(ITrackGroup* group);
    // The group's first track of `kind` and `level`, created and added when there is none.
    ComPtr<ITrack> getTrackFromGroup(ITrackGroup* group, int32_t kind, int32_t level) const;
    // Every picture-in-picture track of the group in group order; one (level 2) is created
    // when there is none.
    std::vector<ComPtr<ITrack>> getPIPTracksFromGroup(ITrackGroup* group) const;
    // Rebuilds every track object from the engine, creating missing tracks.
    void initDatasFromNLESevice();
    // Drops the track objects and the held cut tracks.
    void clearAllObjects();
    // Releases the resource library, the program and the service, then the track objects.
    // Safe to call twice.
    void releaseObjects();

    // The resource library's start, run on a thread of its own by startInitNLEResourceLib():
    // makes and initialises the library (through the installed factory) and the font library,
    // gives the service the library's resolver, then posts NLEResourceLibInitFinishNotification
    // on the main thread. A failure is written to the log and announced in the notification's
    // user info, never dropped.
    void initNLEResourceLib();
    void startInitNLEResourceLib();
    // How the resource library is made: CreateNLEResourceLibInstance unless another factory
    // is installed; an empty factory makes none (the start then fails).
    using ResourceLibFactory = std::function<int32_t(INLEResourceLib**)>;
    static void setResourceLibFactory(ResourceLibFactory factory);

    // The frame size the timeline streams render at (each side truncated to whole pixels).
    void setStreamRenderSize(const QSizeF& size);
    // The whole timeline's streams: kVideoStreamKey, kAudioStreamKey (ComObject holders) and
    // kStreamTypeKey 1; only the type without a program.
    QVariantMap timelineStream() const;
    // The project's length in milliseconds: the longer of the picture and the sound; 0
    // without a program. Taken under timelineInfoLock().
    int64_t timelineLength() const;
    // The lock an import holds while it places clips ("GetInfoFromTimeline").
    static std::recursive_mutex& timelineInfoLock();

    // Files a load or an import could not use, and why the import refused each of them (in
    // a few plain words, by path; files refused for no known reason have none). Setting the
    // files forgets the reasons of files no longer listed. Safe from any thread (the engine
    // reports missing files on its own threads).
    QStringList missFiles() const;
    QHash<QString, QString> missFileReasons() const;
    void setMissFiles(const QStringList& files);
    void appendMissFile(const QString& path, const QString& reason = {});

    CommonTimelineDelegate* delegate() const { return _delegate; }
    void setDelegate(CommonTimelineDelegate* delegate) { _delegate = delegate; }
    // 0 widescreen 16:9, 1 standard 4:3.
    int curProjectType() const { return _curProjectType; }

    // --- Resource managers and library resources -----------------------------------------
    // All of these answer nothing (null, empty, false) while the resource library is not
    // loaded.

    // The project's shape (0 16:9, 1 4:3), which chooses the intros and credits listed.
    void setCurProjectType(int type) { _curProjectType = type; }
    // The manager of a resource type: Video the media list, Transition transitions, Title,
    // CaptionStyle, TextAnimation and IntroCredit the captions, Effect effects, Motion motions,
    // PIPObject the picture-in-picture objects, Mask the masks; null for every other type.
    ComPtr<INLEResourceMgr> getResourceMgrByType(ResourceType type) const;
    // The resources of a type in the manager's order, each given that type. Captions are kept
    // by subtype: titles, caption styles, text animations, and the intros and credits of the
    // project's shape.
    CommonResourceList allResourcesByType(ResourceType type) const;
    // Reloads the transitions, the effects or the picture-in-picture objects from the support
    // folder, after a download; other types do nothing.
    void reInitResourceWithResourceType(ResourceType type);
    // Takes the resources out of the media list, then saves the list when `isSave` (also when
    // nothing was taken out).
    void deleteResourcesFromResourceManager(const CommonResourceList& resources, bool isSave);
    // Writes the media list; false when it could not be written.
    bool saveAVFileResources();
    // Adds an imported resource to the media list unless a resource of the same file (exact
    // path) is there already; true when it was added, which also appends a media-statistics
    // record. Safe on an import thread.
    bool addCommonResourceToFileResourceManager(const std::shared_ptr<CommonResource>& resource);
    // Reloads the picture-in-picture objects from "OtherAVFiles/stills" of the support folder.
    void initPIPResources();
    // The media-statistics records of the resources added to the media list, oldest first:
    // ResourceObjectKey (the CommonResource) and FilePathKey (its file).
    QList<QVariantMap> autoCollectMediaFilesData() const;

    // --- Picture-in-picture track list --------------------------------------------------

    // The most picture-in-picture tracks a project has.
    static constexpr int kMaxPIPTracks = engine::kMaxPipTracks;
    // Drops empty tracks and keeps one empty track at the end while there are fewer than 10.
    // Tracks it drops that hold a copied list are kept aside for a paste (cutPIPTracks()).
    void autoAdjustPIPTracks();
    // Adds the track to the engine's video group and the list at `index` (undo: remove it).
    // Refused (false) when the list already holds kMaxPIPTracks or the track.
    bool addPIPTrack(const std::shared_ptr<CommonTrack>& track, int index);
    // Takes the track out of the engine's video group and the list (undo: add it back at its
    // index). A track not in the list is ignored.
    void removePIPTrack(const std::shared_ptr<CommonTrack>& track);
    // Makes sure a track that just received a clip is in the engine group and the list.
    void clipAddedToPIPTrack(const std::shared_ptr<CommonTrack>& track);
    // Order of the list: ascending engine level.
    static bool sortPIPTracksUsingLevel(const std::shared_ptr<CommonTrack>& first,
                                        const std::shared_ptr<CommonTrack>& second);
    int PIPTrackCount() const { return static_cast<int>(_arrPIPTracks.size()); }
    // The track's index in the list, or -1.
    int indexOfPIPTrack(const CommonTrack* track) const;
    // Picture-in-picture tracks the upkeep dropped while they held a copied list.
    TrackList cutPIPTracks() const { return _arrCutPIPTracks; }

    // --- Tracks, focus and lookup -------------------------------------------------------

    // Main video, effect, the picture-in-picture tracks in list order, title, audio, record,
    // music (the tracks that exist).
    TrackList allTrack() const;
    // Where every clip sits: each track's clips (tracks in allTrack() order) as their engine
    // clips with their times. Equal answers before and after a gesture mean that it moved,
    // trimmed, added and removed no clip.
    using ClipPlaces = std::vector<std::vector<std::pair<const IClip*, ClipTimes>>>;
    ClipPlaces clipPlaces() const;
    // The track of that kind (index ignored), or the picture-in-picture track at the index;
    // nullptr when there is none.
    std::shared_ptr<CommonTrack> CommonTrackByType(TrackRef ref) const;
    // That track's clips; empty when there is no such track.
    ClipList allClipByTrackType(TrackRef ref) const;
    // Every track's focus list joined in track order.
    ClipList focusClips() const;
    int focusClipsCount() const { return static_cast<int>(focusClips().size()); }
    // The only entry of focusClips(), or nullptr.
    std::shared_ptr<CommonClip> selectedClip() const;
    // Clears the focus (and a video clip's transition focus) of every focused clip.
    void resetAllFocusClips();
    // Optionally clears all focus first, then sets `clip`'s focus. Focus is not undoable and
    // posts nothing.
    void setClipFocus(const std::shared_ptr<CommonClip>& clip, bool focus, bool resetPreFocus);
    // The same for the clip at `clipIndex` of a track; an index out of range does nothing at
    // all (not even the reset).
    void setIndexClipFocus(int clipIndex, bool focus, TrackRef ref, bool resetPreFocus);
    // Clears all focus, then focuses the transition after main-track clip `clipIndex`.
    void setTransFocusOfIndexClip(int clipIndex);
    // The track's clip covering `time`, or nullptr.
    std::shared_ptr<CommonClip> ClipByPosition(TrackRef ref, int64_t time) const;
    // The first track (in track order) that holds `clip`, or nullptr.
    std::shared_ptr<CommonTrack> trackOfClip(const CommonClip* clip) const;
    // The clip after or before `clip` in the list of trackOfClip(clip); nullptr at the ends
    // and for a clip on no track.
    std::shared_ptr<CommonClip> nextClipByClip(const CommonClip* clip) const;
    std::shared_ptr<CommonClip> previousClipByClip(const CommonClip* clip) const;

    // --- Main video track layout --------------------------------------------------------

    // Lays the main track end to end from 0 (each transition overlapping the next clip's
    // start, each video clip's sound with it and covering the same source), after cutting
    // transitions to what their neighbours allow (undoable, so an undo brings the length
    // back), and pushes every other track's model positions to the engine. One call leaves the
    // model and the engine consistent; change notices are off meanwhile. Does nothing while
    // disabledSortVideoTracks() is set.
    void sortVideoTrackClips();
    bool disabledSortVideoTracks() const { return _disabledSortVideoTracks; }
    void setDisabledSortVideoTracks(bool disabled) { _disabledSortVideoTracks = disabled; }

    // --- Moving, deleting, copy and paste (done by FocusClipEdits) ------------------------

    // Deletes the focused clips (a video clip of which only the transition is selected loses
    // just its transition) and drops the parked ones; then lays out, tidies the
    // picture-in-picture list and posts the change. False, with nothing posted, when there was
    // nothing to delete.
    bool deleteFocusClips();
    // The start of a drag: takes the focused clips off their tracks into the tracks' moved
    // lists; the main track's form one block that starts where the first of them was.
    void removeFocusClipsFromTimeline();
    // The end of a drag: every parked clip goes back on its track `offset` later, the main
    // track's block `videoTrackClipsOffset` later and as a whole (a clip under its start is
    // split there). When they cannot all go there, they go back where they came from: false.
    bool moveFocusClipsOffSetTime(int64_t offset, int64_t videoTrackClipsOffset);
    // The end of a drag across picture-in-picture tracks: the parked clips go `drag.tracks`
    // tracks further in list order (up for positive) and `drag.time` later, by the insert rule of
    // the track they land on. When a target track does not exist or they cannot all go there,
    // every clip goes back where it came from: false.
    bool moveFocusPIPClipsOffSetTime(PIPTrackDrag drag);
    // Copy and Cut: every track's copied list becomes copies of its focus list (the main
    // track's laid end to end) and the held cut tracks are forgotten; a cut then deletes the
    // focused clips. Answers whether the project changed (a copy never changes it).
    bool copyOrCutFocusClips(bool cut);
    // Whether a copied list (of a track or a held cut track) holds a clip.
    bool canPasteClips() const;
    // Pastes fresh copies of the copied clips onto their tracks so that the earliest lands at
    // `position` (not before 0) and the others keep their distance to it; the main track's
    // block goes in as a whole. A held cut track comes back at its level. All or nothing:
    // false, with the project as it was, when a clip cannot go where it belongs, and when
    // nothing was copied.
    bool addCopiedOrCutedClipsAtPosition(int64_t position);
    // Replaces the held cut tracks; undo puts the current ones back.
    void setCutPIPTracks(const TrackList& tracks);
    void resetCutPIPTracks() { _arrCutPIPTracks.clear(); }

    // --- Project file: save, load, new project, upgrade (done by ProjectFile) --------------
    //
    // A document is one project file, or (from an older release) a folder holding the project
    // file (ProjectFile::kDocumentFileName). Save and load run on the thread that calls them;
    // nothing else may edit the project meanwhile.

    // Where the document of the next saveToFile() will live once in its place (a save may
    // write into a scratch folder that is then moved there); media paths are stored relative
    // to it as well. Used by the next save only; without it a save is for its own target.
    void setRealDocmentPath(const QString& path) { _realDocumentPath = path; }
    // Writes the project with "ProjectType" and "ProjectVersion" 3. False (lastProjectFileError()
    // says why) when it cannot be written; the model does not change.
    bool saveToFile(const QString& path);
    // Replaces the project by the document at `path`, upgrading a project of an older version.
    // On success: the tracks rebuilt, the project type the file's, missFiles() each missing
    // media file once, a fresh undo manager. False (lastProjectFileError() says why) for a file
    // that is missing, empty, unreadable, not a project, damaged or of a newer version: then
    // the project, its undo history and missFiles() stay as they were. A running import is
    // stopped first, whatever the outcome (FileImport::stopForProjectChange).
    bool loadFromFile(const QString& path);
    // Replaces the project by a clean empty project of `projectType` (0 16:9, 1 4:3) with a
    // fresh undo manager, after stopping a running import. False only without a program.
    bool clearTimeline(int projectType);
    // The shape of the project (0 widescreen, 1 standard 4:3), also kept in the program's
    // "ProjectType", from which the renderer takes it.
    void setNewProjectType(int projectType);
    // Why the last save, load or new project failed; empty after a success.
    QString lastProjectFileError() const { return _projectFileError; }
    // The upgrade steps of an older project, on the engine's tracks (see ProjectUpgrade); the
    // tracks are rebuilt from the engine afterwards.
    void adjustCaptionTrackLevel();
    void addjustMusicTrackWithAudioTrack();
    void sortTitleAndEffectClipsPosition(int32_t trackKind);

    // --- Inserting and splitting clips (done by ClipPlacement) ----------------------------
    //
    // addClip is the one way a clip is put on a track by the track's rule: the import, paste,
    // the moves and the audio detach place clips through it. Every change records its undo
    // through the primitives it is made of (the caller groups a user action into one undo
    // step), and every operation is all or nothing: false, with the project as it was.

    // Puts `clip` on `track` at `position` (not before 0). The main track takes it at the
    // latest at its end (an empty one at 0). The main, picture-in-picture, audio, music and
    // record tracks insert: a clip under the position is split there (on the main track the
    // new clip then goes between the two pieces), and the clips from there on move later: on
    // the main track every one by the new clip's length; elsewhere only when the new clip
    // reaches the first of them, and then that one to its end and every later one as far.
    // The effect and title tracks overwrite, and so does the record track while
    // isRecordClipMerge(): clips inside the new one's span go, clips that reach into it are
    // cut back to its edges, a clip that covers it is split around it; the title track
    // inserts instead while isTitleClipInsert(). The new clip ends focused, all other focus
    // cleared; then the picture-in-picture track list is tidied. Clears the record-merge and
    // title-insert flags, whatever the outcome. A file import calls it on the main thread,
    // holding timelineInfoLock().
    bool addClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track, int64_t position);
    // The same on the track CommonTrackByType(ref); false when there is none.
    bool addClip(const std::shared_ptr<CommonClip>& clip, TrackRef ref, int64_t position);
    // While set, the next addClip on the record track overwrites instead of inserting (a
    // sound file imported onto the record track merges with the recordings there).
    void setRecordClipMerge(bool merge) { _isRecordClipMerge = merge; }
    bool isRecordClipMerge() const { return _isRecordClipMerge; }
    // While set, the next addClip on the title track inserts instead of overwriting (the title
    // of an intro or credit moves the titles in its way instead of replacing them).
    void setTitleClipInsert(bool insert) { _isTitleClipInsert = insert; }
    bool isTitleClipInsert() const { return _isTitleClipInsert; }
    // Cuts `clip` on `track` at `position` (strictly inside it) into the clip up to there and a
    // copy from there, both focused as `focus` says. A sound (or a video clip's sound) does not
    // fade out or in at the cut. On the main track the transition after the clip follows the
    // second piece, and the transitions around the cut are limited to half of the first piece.
    // False (nothing changed) when the position is not inside the clip, the clip is not on the
    // track or the engine cannot clone it.
    bool spliteClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                    int64_t position, bool focus);
    // Opens `gap` on the main track for a block of clips: splits `clip` (may be nullptr) when
    // the gap's position is strictly inside it, then moves its second piece (or the clip
    // itself) and every later clip by the gap's length with plain positions, which the
    // caller's next main-track layout turns into the real ones. True when it split.
    bool splitClipDidntSortPosition(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                                    TrackGap gap);
    // The Split command: every focused clip (or clip whose transition is focused) that
    // `position` lies strictly inside is split there; the two pieces of the last one split end
    // focused. Posts one change and answers true; when no such clip exists or one cannot be
    // split, the project stays as it was and nothing is posted: false.
    bool splitFocusClipsAtPosition(int64_t position);

    // --- Track switches, audio detach and speed upkeep ----------------------------------------

    // Switches a track (CommonTrackByType) on or off in the engine: off, it is left out of
    // what plays (and the project file keeps it off). No undo, no change notice. Nothing
    // happens when there is no such track.
    void setTrackEnable(bool enabled, TrackRef ref);
    // Whether the track is on; false when there is no such track.
    bool isTrackEnableByTrackType(TrackRef ref) const;
    // Switches all sound: the audio, record and music tracks and the main track's linked sound.
    void enableSound(bool enabled);
    // Moves the sound of the selected video clip (type 0) onto the audio track at the clip's
    // position, by the insert rule; the video clip keeps no sound of its own and loses its
    // focus. False (nothing changed) without exactly one focused video clip with sound, or when
    // the sound cannot be placed. Posts one change.
    bool detachAudioFromSelectedVideoClip();
    // After a sound clip of the audio, record or music track got longer: the first later clip
    // of its track that now starts inside it moves to its new end, and every clip after that
    // one moves as far (undoable). Model positions only; the next layout tells the engine
    // (an undo or redo of the moves lays out itself).
    void audioClipChangedSpeed(const CommonClip* clip);

    // --- Importing files (done by FileImport, ImportPlacement, ResourceClips and DvdMedia) ---
    //
    // Files become media resources on a worker thread; their clips are placed on the main
    // thread, one file after another, each clip on the track its type belongs on (see
    // ImportPlacement). One import runs at a time: a request made meanwhile waits for it. The
    // delegate (set first by whoever starts the import) hears the progress on the worker and
    // the end on the main thread, then reads missFiles(). Call these on the main thread.

    // Imports the files onto the track `ref` from `position` on; files of the main, picture-in-picture, record and
    // music tracks also join the media list. A sound file on the record track becomes a recorded voice that overwrites
    // what lies under it.
    void addFilesToTrack(const QStringList& files, TrackRef ref, int64_t position);
    // Imports the files into the media list only.
    void addFilesToFileResourceManager(const QStringList& files);
    // Stop the running import (either kind) before its next file; what was placed stays.
    void cancelAddingFilesToTrack();
    void cancelAddingFilesToResManager();
    bool isAddingFiles() const;
    // Puts library resources on the timeline at once (main thread) as an import of files
    // would, with change notices held back until one project-changed notice at the end.
    void addReourcesToTrack(const CommonResourceList& resources, TrackRef ref, int64_t position);
    // A media resource for the file (not yet in the media list), made on the calling thread;
    // DVD files are prepared first (DvdMedia). Nullptr, with the reason in the log and in
    // `why` (may be null; a few plain words), for a folder, a file that cannot be read or that
    // the engine does not read, a refused DVD file, a copy-protected title, or while the
    // resource library has not started. `stop` (may be null) ends a repair early. Files with
    // the extension of a sound file with cover art are given the sound type.
    std::shared_ptr<CommonResource> createMediaResourceByFile(const QString& path,
                                                              const std::atomic<bool>* stop = nullptr,
                                                              QString* why = nullptr) const;
    // The media-statistics records, which are then forgotten.
    QList<QVariantMap> takeAutoCollectMediaFilesData();

private:
    CommonTimeline();

    // A new engine track of `kind` at `level`, in no group; null when the engine makes none.
    ComPtr<ITrack> createTrack(int32_t kind, int32_t level) const;
    // The engine track as a track of `trackType` holding its clips; nullptr for a null track.
    static std::shared_ptr<CommonTrack> wrapTrack(ITrack* engineTrack, TrackType trackType,
                                                  ITrack* audioTrack = nullptr);
    // wrapTrack() of getTrackFromGroup().
    std::shared_ptr<CommonTrack> makeTrack(ITrackGroup* group, int32_t kind, int32_t level, TrackType trackType,
                                           ITrack* audioTrack = nullptr) const;
    std::shared_ptr<CommonTrack> newPIPTrackAbove(const CommonTrack& track) const;
    // The clip `step` places after `clip` on trackOfClip(clip), or nullptr.
    std::shared_ptr<CommonClip> neighbourOfClip(const CommonClip* clip, int step) const;
    void clampTransitions() const;
    void layMainTrack(CommonTrack& track) const;

    ComPtr<INLEService> _service;
    ComPtr<IProgram> _program;
    mutable std::mutex _librariesMutex;  // guards the two libraries, set by the background start
    ComPtr<INLEResourceLib> _resource;
    ComPtr<IFontLibrary> _fontLibrary;

    std::shared_ptr<CommonTrack> _videoTrack;
    std::shared_ptr<CommonTrack> _effectTrack;
    TrackList _arrPIPTracks;
    std::shared_ptr<CommonTrack> _titleTrack;
    std::shared_ptr<CommonTrack> _audioTrack;
    std::shared_ptr<CommonTrack> _recordTrack;
    std::shared_ptr<CommonTrack> _musicTrack;
    TrackList _arrCutPIPTracks;

    mutable std::mutex _missFilesMutex;
    QStringList _missFiles;
    QHash<QString, QString> _missFileReasons;
    CommonTimelineDelegate* _delegate = nullptr;
    int _curProjectType = 0;
    bool _disabledSortVideoTracks = false;
    QString _realDocumentPath;                    // for the next save only
    std::atomic<bool> _isRecordClipMerge{false};  // set by an import's placement
    std::atomic<bool> _isTitleClipInsert{false};
    QString _projectFileError;

    // Gives the service the resource library's resolver (none without a library), so that a
    // loaded project gets the library's own resources back. Called with _librariesMutex held.
    void registerResourceResolver();
    mutable std::mutex _mediaStatisticsMutex;  // guards _autoCollectMediaFilesData
    QList<QVariantMap> _autoCollectMediaFilesData;
};
