// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComObject.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/ITrack.h"
#include "model/clips/CommonClip.h"
#include "model/project/TrackType.h"

#include <QList>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

class VideoClip;
class AudioClip;

// One track of the project: a holder of the engine track (ITrack) with the model's clips on
// it, kept in position order (a strict order: clips at one time keep the order they came in,
// except that a clip put on the main track goes before a clip that starts there). The main video
// track also holds the engine track of its linked sound, where each video clip's own audio
// lies. Tracks live in std::shared_ptr; adds and removes record their inverse for undo.
//
// The clip list changes under the track's lock (an import places clips on its own thread);
// getAllClips() hands out a copy taken under it, so readers never see a list being changed.
// Clips are found by identity (the engine clip, CommonClip::isSameClip), not by wrapper; a set
// of those identities beside the list answers containsClip() at once.
class CommonTrack : public ComObject, public std::enable_shared_from_this<CommonTrack> {
public:
    // The track holds a reference to its linked sound track (may be null).
    CommonTrack(ITrack* track, ComPtr<ITrack> audioTrack);

    // A track of `track` with its linked sound track (may be null); nullptr for a null track.
    static std::shared_ptr<CommonTrack> intTrackWithPointer(ITrack* track, ITrack* audioTrack = nullptr);
    // The type of the tracks that hold clips of `clipType`.
    static TrackType trackTypeOfClipType(ClipType clipType);

    ITrack* trackPointerValue() const;
    ITrack* audioTrackPointerValue() const { return _audioITrack.get(); }
    ITrack* audioITrack() const { return _audioITrack.get(); }
    TrackType trackType() const { return _trackType; }
    void setTrackType(TrackType type) { _trackType = type; }
    // The engine track's level (higher levels lie above lower ones); 0 without an engine track.
    int32_t level() const;

    // The clips in position order (a copy of the list).
    ClipList getAllClips() const;
    // Puts the list in position order again after positions were set directly; clips at one
    // time take their order in `tieOrder` (clips not in it go after them).
    void sortClipsByPosition(const ClipList& tieOrder);
    // How many times the list, or the model position or the selection (focus or transition
    // focus) of a clip on it, changed so far: while the count stays the same, so do the clips,
    // their positions and their selection.
    uint64_t clipChanges() const { return _clipChanges->load(std::memory_order_relaxed); }
    // The list and each clip's model position, taken together; while clipChanges() stays
    // the same, the positions are those of the last call, shared.
    struct Placement {
        ClipList clips;
        std::shared_ptr<const std::vector<int64_t>> positions;
    };
    Placement placement() const;
    // Index of `clip` (by identity) in the list, or -1.
    int indexOfClip(const CommonClip* clip) const;
    bool containsClip(const CommonClip* clip) const;

    // Fills the list with wrappers of the engine track's clips (transitions are not clips).
    void initClipsFromNLESevice();
    // Puts `clip` on the track at `position` (not before 0): undo removes it again; all focus
    // is cleared and the clip focused; the engine places it and its position is read back; a
    // picture-in-picture track joins the track list; then the main track is laid out and the
    // change hook called. False (nothing changed) for a clip already on the track or one the
    // engine refuses.
    bool addClip(const std::shared_ptr<CommonClip>& clip, int64_t position);
    // Takes `clip` off the track: undo adds it back at its current position; the clip joins
    // the moved list; then the main track is laid out and the change hook called. A clip that
    // is not on the track is ignored.
    void removeClip(const std::shared_ptr<CommonClip>& clip);
    // The main-track halves of the two above: the video clip with its linked sound and its
    // transition.
    bool addVideoClip(const std::shared_ptr<VideoClip>& clip, int64_t position);
    void removeVideoClip(const std::shared_ptr<VideoClip>& clip);
    // Links `audio` to `video` on the sound track (undo: unlink), clears all focus and focuses
    // the video clip.
    void addAudioClip(const std::shared_ptr<AudioClip>& audio, const std::shared_ptr<VideoClip>& video);
    // Unlinks the video clip's sound and takes it off the sound track (undo: link it again).
    void removeAudioOfVideoClip(const std::shared_ptr<VideoClip>& video);

    // The first clip with position <= time < position + duration, or nullptr.
    std::shared_ptr<CommonClip> getClipByPosition(int64_t time) const;
    // Where the last clip of the list ends (the main track's end); 0 for an empty track.
    int64_t lastClipEnd() const;
    // Tells the engine track every clip's model position, in list order (which also puts clips
    // at one time in list order there); nothing when neither the list, nor a position, nor the
    // engine track changed since the last time (at once when clipChanges() and the engine
    // track's clips revision did not move). For every track but the main one.
    void sendPositionsToEngine();
    // For the main track's layout: whether `clips` is the list, and every clip's position, linked
    // sound, sound position and transition, and the engine track and sound track with all their
    // clips' content (ITrack::GetContentRevision) are as keepLayout() found them, so that laying
    // the track out again would change nothing.
    bool isAsLaidOut(const ClipList& clips) const;
    // How many leading clips of `clips` are as keepLayout() found them and end before the
    // earliest change of the engine track and sound track since (ITrack::GetEarliestChangeSince),
    // so that laying them out again would change nothing.
    qsizetype laidOutLead(const ClipList& clips) const;
    // One clip of the list as the layout left it.
    struct LaidOutClip {
        std::shared_ptr<CommonClip> clip;
        const IClip* engineClip;
        int64_t position;
        int64_t end;             // position + duration
        const VideoClip* video;  // the clip as a video clip, or null
        const AudioClip* audio;  // its linked sound, or null
        const IClip* audioEngineClip;
        int64_t audioPosition;
        const IClip* transition;
    };
    // Keeps the list as a layout left it: the first `lead` clips kept last time, then `clips`;
    // `complete` is false when the layout met a clip, sound or transition off its engine track,
    // whose changes those tracks would not show.
    void keepLayout(qsizetype lead, std::vector<LaidOutClip> clips, bool complete);
    // Sets the clip's model position only.
    void setClip(const std::shared_ptr<CommonClip>& clip, int64_t position);
    void setEnable(bool enabled);
    bool isEnabled() const;

    // Clips whose focus is set, and video clips whose transition focus is set, in clip order;
    // a clip with both is listed once. At once none while clipChanges() stays as it was when
    // none was found.
    ClipList focusClips() const;
    // Replaces the copied list with copies of the focus list (clips the engine cannot clone
    // are left out); on the main track the copies are laid end to end from the first one.
    void copyFocusClips();
    void resetCopiedClips() { _arrCopiedClips.reset(); }
    // The copied list; no value when nothing was copied since the last reset.
    std::optional<ClipList> getCopiedClips() const { return _arrCopiedClips; }
    // Clips removed since the last reset; no value when none.
    std::optional<ClipList> getNeedMovedClips() const { return _arrMovedClips; }
    void resetMovedClips() { _arrMovedClips.reset(); }

    // The first clip of the linked sound track whose engine position is `position`.
    ComPtr<IClip> getIAudioClipByPosition(int64_t position) const;
    // The first transition clip of the engine track with start < position <= end (a
    // transition cut to length 0 sits exactly at its clip's end).
    ComPtr<IClip> getTransitionClipBetweenStartTime(int64_t start, int64_t end) const;
    // The clip factory by track type (see the table in CommonTrack.cpp); nullptr for a clip
    // this track does not hold as a clip.
    std::shared_ptr<CommonClip> createAutoreleaseClipWithPointer(IClip* clip) const;
    // The main track's factory: a video clip with its linked sound and transition.
    std::shared_ptr<VideoClip> createAutoreleaseVideoClipWithPointer(IClip* clip) const;

private:
    // What identifies a clip on a track: its engine clip, or the wrapper when it has none.
    static const void* identity(const CommonClip* clip);
    void insertClip(const std::shared_ptr<CommonClip>& clip);
    // Replaces the list with `clips`, in the order that inserting them one by one into an
    // empty list would give, with one sort.
    void fillClips(ClipList clips);
    void eraseClip(const CommonClip* clip);
    int64_t enginePosition(IClip* clip) const;
    // Whether the engine track and `clips`, the list when clipChanges() was `changes`, are
    // as sendPositionsToEngine() left them.
    bool positionsSent(ITrack* track, const ClipList& clips, uint64_t changes) const;

    // What sendPositionsToEngine() sent last, the engine track's clips revision after it, and
    // clipChanges() when the list and positions were last found as sent.
    struct SentPosition {
        const IClip* clip;
        int64_t position;
    };
    std::vector<SentPosition> _sentPositions;
    std::optional<uint64_t> _sentRevision;
    uint64_t _sentChanges = 0;

    // placement()'s positions and clipChanges() when it took them.
    mutable std::shared_ptr<const std::vector<int64_t>> _placedPositions;
    mutable uint64_t _placedChanges = 0;
    // clipChanges() when focusClips() last found no clip selected.
    mutable std::optional<uint64_t> _unselectedChanges;

    // What keepLayout() kept, and the engine track's and sound track's content revisions.
    std::pair<uint64_t, uint64_t> contentRevisions() const;
    static bool isAsLaidOut(const std::shared_ptr<CommonClip>& clip, const LaidOutClip& kept);
    std::vector<LaidOutClip> _laidOut;
    std::optional<std::pair<uint64_t, uint64_t>> _laidOutRevisions;

    TrackType _trackType = TrackType::Video;
    ClipList _arrClips;
    std::unordered_set<const void*> _identities;  // identity() of each clip in _arrClips
    mutable qsizetype _lastFound = 0;             // where indexOfClip() found a clip last
    ComPtr<ITrack> _audioITrack;
    std::optional<ClipList> _arrCopiedClips;
    std::optional<ClipList> _arrMovedClips;
    mutable std::mutex _arrClipCondition;  // guards _arrClips, _identities and _lastFound
    // Bumped by every change of _arrClips, and by each clip on it when its position or its
    // selection changes.
    std::shared_ptr<ChangeCount> _clipChanges = std::make_shared<ChangeCount>(0);
};

using TrackList = QList<std::shared_ptr<CommonTrack>>;
