// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/ClipPlacement.h"

#include "model/clips/AudioClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/HoldMainTrackLayout.h"
#include "model/project/LayoutUndoFrame.h"
#include "model/project/ProjectEditTransaction.h"
#include "model/clips/VideoClip.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

int64_t endOf(const CommonClip& clip)
{
    return clip.position() + clip.duration();
}

// Effect and title clips replace what lies under them (but for a title inserted on purpose),
// and so do recordings merged into the record track; every other track makes room.
bool overwrites(const CommonTrack& track, bool recordMerge, bool titleInsert)
{
    const TrackType type = track.trackType();
    return type == TrackType::Effect || (type == TrackType::Title && !titleInsert)
           || (type == TrackType::Record && recordMerge);
}

// Every clip of the track lies in the engine where the model has it (the engine refuses a
// position beyond the longest time it takes).
bool engineAgrees(const CommonTrack& track)
{
    ITrack* engineTrack = track.trackPointerValue();
    for (const std::shared_ptr<CommonClip>& clip : track.getAllClips()) {
        int64_t position = -1;
        if (engineTrack->GetClipPosition(clip->clipPointerValue(), &position) != NLE_OK || position != clip->position())
            return false;
    }
    return true;
}

// A cut leaves no fade at the cut: the first piece does not fade out, the second does not
// fade in. True when the clips are of class `Clip`.
template <class Clip>
bool zeroFadesAtCut(const std::shared_ptr<CommonClip>& first, const std::shared_ptr<CommonClip>& second)
{
    const auto before = std::dynamic_pointer_cast<Clip>(first);
    if (!before)
        return false;
    const auto after = std::static_pointer_cast<Clip>(second);
    if (after->getFadeIn() != 0)
        after->setFadeIn(0);
    if (before->getFadeOut() != 0)
        before->setFadeOut(0);
    return true;
}

// The focus of the focused clips, to put back when an edit that moved it is rolled back.
class HeldFocus {
public:
    explicit HeldFocus(const ClipList& clips)
    {
        for (const std::shared_ptr<CommonClip>& clip : clips) {
            const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
            _clips.push_back({clip, clip->focus(), video && video->transFocus()});
        }
    }

    void restore(CommonTimeline& timeline) const
    {
        timeline.resetAllFocusClips();
        for (const Entry& entry : _clips) {
            entry.clip->setFocus(entry.focus);
            if (const auto video = std::dynamic_pointer_cast<VideoClip>(entry.clip))
                video->setTransFocus(entry.transitionFocus);
        }
    }

private:
    struct Entry {
        std::shared_ptr<CommonClip> clip;
        bool focus;
        bool transitionFocus;
    };
    std::vector<Entry> _clips;
};

}  // namespace

bool ClipPlacement::addClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                            int64_t position, bool recordMerge, bool titleInsert)
{
    if (!clip || !track)
        return false;
    position = std::max<int64_t>(0, position);
    if (track->trackType() == TrackType::Video)
        position = std::min(position, track->lastClipEnd());  // the main track has no gaps
    {
        DisableNoteProjectFileChanged quiet;
        const bool added = allOrNothing([&] {
            if (overwrites(*track, recordMerge, titleInsert)) {
                if (!clearSpan(track, position, clip->duration()))
                    return false;
            } else {
                position = makeRoom(track, position, clip->duration());
                if (position < 0)
                    return false;
            }
            return track->addClip(clip, position) && engineAgrees(*track);
        });
        if (!added)
            return false;
        _timeline.autoAdjustPIPTracks();
    }
    projectFileChangeNotification();
    return true;
}

bool ClipPlacement::allOrNothing(const std::function<bool()>& edit)
{
    const HeldFocus heldFocus(_timeline.focusClips());
    ProjectEditTransaction transaction;
    bool done = false;
    {
        const LayoutUndoFrame frame;
        done = edit();
    }
    if (!done) {
        transaction.rollback();
        heldFocus.restore(_timeline);
    }
    return done;
}

int64_t ClipPlacement::makeRoom(const std::shared_ptr<CommonTrack>& track, int64_t position, int64_t length)
{
    const bool mainTrack = track->trackType() == TrackType::Video;
    if (const std::shared_ptr<CommonClip> under = track->getClipByPosition(position);
        under && under->position() < position) {
        if (!spliteClip(under, track, position, false))
            return -1;
        if (mainTrack)
            position = endOf(*under);  // where its second piece starts after the layout
    }
    // The main track moves every later clip by the length; elsewhere only the clips the new
    // one reaches move, all by as much as the first of them needs.
    int64_t shift = 0;
    for (const std::shared_ptr<CommonClip>& clip : track->getAllClips()) {
        if (clip->position() < position)
            continue;
        if (mainTrack) {
            clip->setPositionWithUndoRedo(clip->position() + length);
            continue;
        }
        if (shift == 0) {
            shift = position + length - clip->position();
            if (shift <= 0)
                break;
        }
        clip->setPositionWithUndoRedo(clip->position() + shift);
    }
    return position;
}

bool ClipPlacement::clearSpan(const std::shared_ptr<CommonTrack>& track, int64_t position, int64_t length)
{
    const int64_t spanEnd = position + length;
    for (const std::shared_ptr<CommonClip>& clip : track->getAllClips()) {
        const int64_t start = clip->position();
        const int64_t end = endOf(*clip);
        if (end <= position || start >= spanEnd)
            continue;
        if (start >= position && end <= spanEnd) {
            track->removeClip(clip);
        } else if (start >= position) {
            clip->leftTrimTime(spanEnd - start);
        } else if (end <= spanEnd) {
            // Also a clip that ends with the new one: it is cut back, not split around it
            // into a sliver under the new clip's end.
            clip->rightTrimTime(position - end);
        } else {
            const std::shared_ptr<CommonClip> rest = clip->copy();
            if (!rest)
                return false;
            // Cut first, then the copy's part after the span goes in: the two never overlap,
            // so neither limits the other's trim.
            clip->rightTrimTime(position - end);
            rest->setPosition(start);
            rest->leftTrimTime(spanEnd - start);
            if (!track->addClip(rest, rest->position()))
                return false;
            rest->setFocus(false);
        }
    }
    return true;
}

bool ClipPlacement::spliteClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                               int64_t position, bool focus)
{
    if (!clip || !track || !track->containsClip(clip.get()))
        return false;
    const int64_t start = clip->position();
    const int64_t end = endOf(*clip);
    if (position <= start || position >= end)
        return false;
    const std::shared_ptr<CommonClip> rest = clip->copy();
    if (!rest)
        return false;
    rest->setPosition(start);
    const bool added = allOrNothing([&] {
        if (!zeroFadesAtCut<VideoClip>(clip, rest))
            zeroFadesAtCut<AudioClip>(clip, rest);
        const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
        if (video && track->trackType() == TrackType::Video)
            return splitMainTrackClip(video, std::static_pointer_cast<VideoClip>(rest), track, position - start);
        clip->rightTrimTime(position - end);
        rest->leftTrimTime(position - start);
        return track->addClip(rest, endOf(*clip));
    });
    if (!added)
        return false;
    rest->setFocus(focus);
    clip->setFocus(focus);
    return true;
}

bool ClipPlacement::splitMainTrackClip(const std::shared_ptr<VideoClip>& clip, const std::shared_ptr<VideoClip>& rest,
                                       const std::shared_ptr<CommonTrack>& track, int64_t cut)
{
    // The transitions around the cut are limited to half of the first piece; the one after
    // the clip moves to the second piece (the copy has its own copy of it).
    const int64_t half = cut / 2;
    if (clip->hasTransition()) {
        clip->setTransitionDuration(std::min(clip->transitionDuration(), half));
        rest->setTransitionDuration(std::min(clip->transitionDuration(), half));
    }
    if (const auto previous = std::dynamic_pointer_cast<VideoClip>(_timeline.previousClipByClip(clip.get()));
        previous && previous->hasTransition())
        previous->setTransitionDuration(std::min(previous->transitionDuration(), half));
    if (clip->hasTransition())
        clip->setTransitionResource(nullptr);
    _timeline.sortVideoTrackClips();
    {
        // Laid out once the two pieces have their lengths: the trims of a main-track piece
        // (and of its sound) depend on its source alone, not on where its neighbours are.
        HoldMainTrackLayout hold(_timeline);
        if (!track->addClip(rest, clip->position() + cut))
            return false;
        clip->rightTrimTime(cut - clip->duration());
        rest->leftTrimTime(cut);
    }
    _timeline.sortVideoTrackClips();
    return true;
}

bool ClipPlacement::splitClipDidntSortPosition(const std::shared_ptr<CommonClip>& clip,
                                               const std::shared_ptr<CommonTrack>& track, TrackGap gap)
{
    const bool split = clip && spliteClip(clip, track, gap.position, false);
    const ClipList clips = track->getAllClips();
    const int index = clip ? track->indexOfClip(clip.get()) : -1;
    if (index < 0)
        return split;
    for (qsizetype i = index + (split ? 1 : 0); i < clips.size(); ++i)
        clips[i]->setPosition(clips[i]->position() + gap.length);
    return split;
}

bool ClipPlacement::splitFocusClipsAtPosition(int64_t position)
{
    const ClipList focused = _timeline.focusClips();
    const HeldFocus heldFocus(focused);
    // Nothing split (no selected clip holds the time) is an answer too: no change, no notice.
    bool split = false;
    {
        DisableNoteProjectFileChanged quiet;
        ProjectEditTransaction transaction;
        for (const std::shared_ptr<CommonClip>& clip : focused) {
            const std::shared_ptr<CommonTrack> track = _timeline.trackOfClip(clip.get());
            if (!track || position <= clip->position() || endOf(*clip) <= position)
                continue;
            split = spliteClip(clip, track, position, true);
            if (!split)
                break;
        }
        _timeline.sortVideoTrackClips();
        if (!split) {
            transaction.rollback();
            heldFocus.restore(_timeline);
            return false;
        }
    }
    projectFileChangeNotification();
    return true;
}
