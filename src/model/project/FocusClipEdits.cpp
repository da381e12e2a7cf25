// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/FocusClipEdits.h"

#include "model/project/CommonTimeline.h"
#include "model/project/HoldMainTrackLayout.h"
#include "model/project/LayoutUndoFrame.h"
#include "model/project/ProjectEditTransaction.h"
#include "model/clips/VideoClip.h"

#include <QtDebug>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Clips on their way to a track: parked clips, or copies to paste.
struct ClipsToPlace {
    std::shared_ptr<CommonTrack> from;  // the track they were taken from
    std::shared_ptr<CommonTrack> to;
    ClipList clips;
};

// Keeps the picture-in-picture track list as it is for its lifetime (a track may be empty
// for a moment).
class HoldPIPTrackUpkeep {
public:
    HoldPIPTrackUpkeep() : _before(g_disableAutoAjustPIPTrack.exchange(true)) {}
    ~HoldPIPTrackUpkeep() { g_disableAutoAjustPIPTrack = _before; }
    HoldPIPTrackUpkeep(const HoldPIPTrackUpkeep&) = delete;
    HoldPIPTrackUpkeep& operator=(const HoldPIPTrackUpkeep&) = delete;

private:
    const bool _before;
};

int64_t lengthOf(const ClipList& clips)
{
    int64_t length = 0;
    for (const std::shared_ptr<CommonClip>& clip : clips)
        length += clip->duration();
    return length;
}

// Puts a block of main-track clips (laid end to end) in at its first clip's position +
// `offset`, at the latest at the end of the track: a clip under that time is split there and
// the rest of the track moves later by the block's length; the track is laid out once at the
// end.
bool placeMainTrackBlock(CommonTimeline& timeline, const std::shared_ptr<CommonTrack>& track, const ClipList& clips,
                         int64_t offset)
{
    const int64_t first = clips.first()->position();
    const int64_t at = std::clamp<int64_t>(first + offset, 0, track->lastClipEnd());
    timeline.splitClipDidntSortPosition(track->getClipByPosition(at), track,
                                        {.position = at, .length = lengthOf(clips)});
    bool placed = true;
    {
        HoldMainTrackLayout hold(timeline);
        for (const std::shared_ptr<CommonClip>& clip : clips) {
            placed = track->addClip(clip, clip->position() - first + at);
            if (!placed)
                break;
        }
    }
    timeline.sortVideoTrackClips();
    return placed;
}

bool placeClips(CommonTimeline& timeline, const ClipsToPlace& entry, int64_t offset)
{
    if (entry.to->trackType() == TrackType::Video)
        return placeMainTrackBlock(timeline, entry.to, entry.clips, offset);
    return std::all_of(entry.clips.cbegin(), entry.clips.cend(), [&](const std::shared_ptr<CommonClip>& clip) {
        return timeline.addClip(clip, entry.to, clip->position() + offset);
    });
}

// Places every entry, the main track's with `mainTrackOffset`, the others with `offset`, with
// the track list held as it is. All or nothing.
bool placeAll(CommonTimeline& timeline, const std::vector<ClipsToPlace>& entries, int64_t offset,
              int64_t mainTrackOffset)
{
    std::vector<std::pair<std::shared_ptr<CommonClip>, int64_t>> positions;
    for (const ClipsToPlace& entry : entries) {
        for (const std::shared_ptr<CommonClip>& clip : entry.clips)
            positions.emplace_back(clip, clip->position());
    }
    ProjectEditTransaction transaction;
    bool placed = true;
    {
        const LayoutUndoFrame frame;
        HoldPIPTrackUpkeep hold;
        for (const ClipsToPlace& entry : entries) {
            placed = placeClips(timeline, entry, entry.to->trackType() == TrackType::Video ? mainTrackOffset : offset);
            if (!placed)
                break;
        }
    }
    if (!placed) {
        transaction.rollback();
        for (const auto& [clip, position] : positions)
            clip->setPosition(position);  // off the tracks again: where they were
    }
    return placed;
}

// The parked clips of every track, in track order; the moved lists are dropped.
std::vector<ClipsToPlace> takeParkedClips(const CommonTimeline& timeline)
{
    std::vector<ClipsToPlace> parked;
    for (const std::shared_ptr<CommonTrack>& track : timeline.allTrack()) {
        if (const std::optional<ClipList> clips = track->getNeedMovedClips(); clips && !clips->isEmpty())
            parked.push_back({track, track, *clips});
        track->resetMovedClips();
    }
    return parked;
}

void dropMovedLists(const CommonTimeline& timeline)
{
    for (const std::shared_ptr<CommonTrack>& track : timeline.allTrack())
        track->resetMovedClips();
}

// The end of a drag: places `moves` (the parked clips with their target tracks; null when a
// target does not exist) or, when that cannot be done, puts `parked` back where they came
// from. Then drops the moved lists, tidies the track list and posts the change.
bool finishDrag(CommonTimeline& timeline, const std::vector<ClipsToPlace>& parked,
                const std::vector<ClipsToPlace>* moves, int64_t offset, int64_t mainTrackOffset)
{
    bool moved = false;
    {
        DisableNoteProjectFileChanged quiet;
        moved = moves && placeAll(timeline, *moves, offset, mainTrackOffset);
        if (!moved && !placeAll(timeline, parked, 0, 0))
            qWarning("Dragged clips could not be put back on their tracks");
        dropMovedLists(timeline);
        timeline.autoAdjustPIPTracks();
    }
    projectFileChangeNotification();
    return moved;
}

// Where a held picture-in-picture track's copies go: the listed track at its level (a track
// made since took its place) or, brought back into the list, the track itself.
std::shared_ptr<CommonTrack> pasteTargetFor(const CommonTimeline& timeline, const std::shared_ptr<CommonTrack>& kept)
{
    for (int i = 0; i < timeline.PIPTrackCount(); ++i) {
        if (std::shared_ptr<CommonTrack> track = timeline.CommonTrackByType({TrackType::PIP, i});
            track->level() == kept->level())
            return track;
    }
    return kept;
}

// The index at which a picture-in-picture track of `level` keeps the list in level order.
int indexForLevel(const CommonTimeline& timeline, int32_t level)
{
    int index = 0;
    while (index < timeline.PIPTrackCount() && timeline.CommonTrackByType({TrackType::PIP, index})->level() < level)
        ++index;
    return index;
}

// What a paste puts where: every listed track's copied clips on that track, then the copied
// clips of the held picture-in-picture tracks (those not back in the list already).
std::vector<ClipsToPlace> clipsToPaste(const CommonTimeline& timeline)
{
    std::vector<ClipsToPlace> entries;
    const auto add = [&entries](const std::shared_ptr<CommonTrack>& from, const std::shared_ptr<CommonTrack>& to) {
        if (const std::optional<ClipList> copied = from->getCopiedClips(); copied && !copied->isEmpty())
            entries.push_back({from, to, *copied});
    };
    for (const std::shared_ptr<CommonTrack>& track : timeline.allTrack())
        add(track, track);
    for (const std::shared_ptr<CommonTrack>& kept : timeline.cutPIPTracks()) {
        if (timeline.indexOfPIPTrack(kept.get()) < 0)
            add(kept, pasteTargetFor(timeline, kept));
    }
    return entries;
}

// The earliest copied clip's position (the first one found of equal ones).
int64_t anchorOf(const std::vector<ClipsToPlace>& entries)
{
    int64_t anchor = entries.front().clips.first()->position();
    for (const ClipsToPlace& entry : entries) {
        for (const std::shared_ptr<CommonClip>& clip : entry.clips)
            anchor = std::min(anchor, clip->position());
    }
    return anchor;
}

}  // namespace

bool FocusClipEdits::deleteFocusClips()
{
    // Parked clips (dragged out of the view) left their track when the drag began.
    const TrackList tracks = _timeline.allTrack();
    const bool anything = std::any_of(tracks.cbegin(), tracks.cend(), [](const std::shared_ptr<CommonTrack>& track) {
        const std::optional<ClipList> parked = track->getNeedMovedClips();
        return !track->focusClips().isEmpty() || (parked && !parked->isEmpty());
    });
    if (!anything)
        return false;
    {
        DisableNoteProjectFileChanged quiet;
        const LayoutUndoFrame frame;
        for (const std::shared_ptr<CommonTrack>& track : tracks) {
            for (const std::shared_ptr<CommonClip>& clip : track->focusClips()) {
                const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
                if (video && !video->focus()) {  // only its transition is selected
                    video->setTransitionResource(nullptr);
                    video->setTransFocus(false);
                } else {
                    track->removeClip(clip);
                }
            }
            track->resetMovedClips();
        }
        _timeline.sortVideoTrackClips();
        _timeline.autoAdjustPIPTracks();
    }
    projectFileChangeNotification();
    return true;
}

void FocusClipEdits::removeFocusClipsFromTimeline()
{
    const LayoutUndoFrame frame;
    HoldPIPTrackUpkeep hold;
    std::optional<int64_t> blockEnd;
    for (const std::shared_ptr<CommonTrack>& track : _timeline.allTrack()) {
        track->resetMovedClips();
        for (const std::shared_ptr<CommonClip>& clip : track->focusClips()) {
            track->removeClip(clip);
            if (track->trackType() != TrackType::Video)
                continue;
            // The parked main-track clips form one block from where the first of them was.
            if (!blockEnd)
                blockEnd = clip->position();
            clip->setPositionWithUndoRedo(*blockEnd);
            *blockEnd += clip->duration();
        }
    }
}

bool FocusClipEdits::moveFocusClipsOffSetTime(int64_t offset, int64_t videoTrackClipsOffset)
{
    const std::vector<ClipsToPlace> parked = takeParkedClips(_timeline);
    return finishDrag(_timeline, parked, &parked, offset, videoTrackClipsOffset);
}

bool FocusClipEdits::moveFocusPIPClipsOffSetTime(PIPTrackDrag drag)
{
    const std::vector<ClipsToPlace> parked = takeParkedClips(_timeline);
    std::vector<ClipsToPlace> moves = parked;
    for (ClipsToPlace& entry : moves) {
        const int from = _timeline.indexOfPIPTrack(entry.from.get());
        if (from < 0)
            continue;  // not a picture-in-picture clip: it keeps its track
        entry.to = _timeline.CommonTrackByType({TrackType::PIP, from + drag.tracks});
        if (!entry.to)
            return finishDrag(_timeline, parked, nullptr, 0, 0);
    }
    return finishDrag(_timeline, parked, &moves, drag.time, drag.time);
}

bool FocusClipEdits::copyOrCutFocusClips(bool cut)
{
    _timeline.resetCutPIPTracks();
    for (const std::shared_ptr<CommonTrack>& track : _timeline.allTrack())
        track->copyFocusClips();
    return cut && deleteFocusClips();
}

bool FocusClipEdits::canPasteClips(const CommonTimeline& timeline)
{
    TrackList tracks = timeline.allTrack();
    tracks.append(timeline.cutPIPTracks());
    return std::any_of(tracks.cbegin(), tracks.cend(), [](const std::shared_ptr<CommonTrack>& track) {
        const std::optional<ClipList> copied = track->getCopiedClips();
        return copied && !copied->isEmpty();
    });
}

bool FocusClipEdits::addCopiedOrCutedClipsAtPosition(int64_t position)
{
    _timeline.resetAllFocusClips();
    const std::vector<ClipsToPlace> entries = clipsToPaste(_timeline);
    if (entries.empty())
        return false;
    const int64_t shift = std::max<int64_t>(0, position) - anchorOf(entries);
    bool pasted = true;
    {
        DisableNoteProjectFileChanged quiet;
        ProjectEditTransaction transaction;
        {
            const LayoutUndoFrame frame;
            HoldPIPTrackUpkeep hold;
            for (const ClipsToPlace& entry : entries) {
                if (entry.to->trackType() == TrackType::PIP && _timeline.indexOfPIPTrack(entry.to.get()) < 0)
                    pasted = _timeline.addPIPTrack(entry.to, indexForLevel(_timeline, entry.to->level()));
                const ClipList copies = CommonClip::copiesOf(entry.clips);
                pasted = pasted && (copies.isEmpty() || placeClips(_timeline, {entry.from, entry.to, copies}, shift));
                if (!pasted)
                    break;
            }
            if (pasted && !_timeline.cutPIPTracks().isEmpty())
                _timeline.setCutPIPTracks({});
        }
        if (pasted) {
            _timeline.autoAdjustPIPTracks();
        } else {
            transaction.rollback();
            qWarning("The copied clips could not be pasted at %lld ms; nothing was pasted",
                     static_cast<long long>(position));
        }
    }
    if (pasted)
        projectFileChangeNotification();
    return pasted;
}
