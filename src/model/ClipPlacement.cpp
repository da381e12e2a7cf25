#include "model/ClipPlacement.h"

#include "model/CommonTimeline.h"
#include "model/LayoutUndoFrame.h"
#include "model/ProjectEditTransaction.h"
#include "model/VideoClip.h"

#include <algorithm>

namespace {

CommonTimeline& timeline()
{
    return CommonTimeline::defaultCommonTimeline();
}

int64_t endOf(const CommonClip& clip)
{
    return clip.position() + clip.duration();
}

// Effect and title clips replace what lies under them; every other track makes room.
bool overwrites(const CommonTrack& track)
{
    return track.trackType() == TrackTypeEffect || track.trackType() == TrackTypeTitle;
}

// Makes room for `length` ms at `position`: a clip under the position is split there, then
// the clips after it move later (on the main track every one of them by the length; elsewhere
// only those the new clip reaches, all by the same amount). Returns where the new clip goes.
int64_t makeRoom(const std::shared_ptr<CommonTrack>& track, int64_t position, int64_t length)
{
    const bool mainTrack = track->trackType() == TrackTypeVideo;
    if (const std::shared_ptr<CommonClip> under = track->getClipByPosition(position);
        under && under->position() < position && ClipPlacement::spliteClip(under, track, position, false) &&
        mainTrack)
        position = endOf(*under);
    int64_t shift = 0;
    for (const std::shared_ptr<CommonClip>& clip : track->getAllClips()) {
        if (clip->position() < position)
            continue;
        if (mainTrack) {
            clip->setPositionWithUndoRedo(clip->position() + length);
            continue;
        }
        if (shift == 0) {
            if (clip->position() > position + length)
                break;
            shift = position + length - clip->position();
            if (shift == 0)
                break;
        }
        clip->setPositionWithUndoRedo(clip->position() + shift);
    }
    return position;
}

// Clears [position, position + length) on an overwriting track: clips inside go, clips that
// reach in are cut back to its edges, a clip that covers it is split around it.
void clearSpan(const std::shared_ptr<CommonTrack>& track, int64_t position, int64_t length)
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
            clip->rightTrimTime(position - end);
        } else if (const std::shared_ptr<CommonClip> rest = clip->copy()) {
            // Cut first, then the copy's part after the span goes in: the two never overlap,
            // so neither limits the other's trim.
            clip->rightTrimTime(position - end);
            rest->setPosition(start);
            rest->leftTrimTime(spanEnd - start);
            track->addClip(rest, rest->position());
            rest->setFocus(false);
        }
    }
}

void putTransitionBack(const std::shared_ptr<VideoClip>& clip, const ComPtr<IClip>& transition)
{
    registerProjectUndo([clip] { ClipPlacement::dropTransition(clip); }, static_cast<const CommonClip*>(clip.get()));
    clip->setTransitionClip(transition.get());
    timeline().sortVideoTrackClips();
    projectFileChangeNotification();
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

// The main-track half of a split, `cut` ms into the clip: the transitions around the cut are
// limited to half of the first piece and the one after the clip moves to the second piece.
void splitVideoClip(const std::shared_ptr<VideoClip>& clip, const std::shared_ptr<VideoClip>& rest,
                    const std::shared_ptr<CommonTrack>& track, int64_t cut)
{
    const int64_t half = cut / 2;
    if (clip->hasTransition()) {
        clip->setTransitionDuration(std::min(clip->transitionDuration(), half));
        rest->setTransitionDuration(std::min(clip->transitionDuration(), half));
    }
    if (const auto previous = std::dynamic_pointer_cast<VideoClip>(timeline().previousClipByClip(clip.get()));
        previous && previous->hasTransition())
        previous->setTransitionDuration(std::min(previous->transitionDuration(), half));
    ClipPlacement::dropTransition(clip);
    timeline().sortVideoTrackClips();
    track->addClip(rest, clip->position() + cut);
    clip->rightTrimTime(cut - clip->duration());
    rest->leftTrimTime(cut);
    timeline().sortVideoTrackClips();
}

}  // namespace

bool ClipPlacement::addClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                            int64_t position, bool overwrite)
{
    if (!clip || !track)
        return false;
    position = std::max<int64_t>(0, position);
    if (track->trackType() == TrackTypeVideo)
        position = std::min(position, trackEnd(*track));  // the main track has no gaps
    ProjectEditTransaction transaction;
    bool added = false;
    {
        const LayoutUndoFrame frame;
        if (overwrite || overwrites(*track))
            clearSpan(track, position, clip->duration());
        else
            position = makeRoom(track, position, clip->duration());
        added = track->addClip(clip, position) && engineAgrees(*track);
    }
    if (!added) {
        transaction.rollback();
        return false;
    }
    timeline().autoAdjustPIPTracks();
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
    const LayoutUndoFrame frame;
    const auto video = std::dynamic_pointer_cast<VideoClip>(clip);
    if (video && track->trackType() == TrackTypeVideo) {
        splitVideoClip(video, std::static_pointer_cast<VideoClip>(rest), track, position - start);
    } else {
        clip->rightTrimTime(position - end);
        rest->leftTrimTime(position - start);
        track->addClip(rest, endOf(*clip));
    }
    rest->setFocus(focus);
    clip->setFocus(focus);
    return true;
}

bool ClipPlacement::splitClipDidntSortPosition(const std::shared_ptr<CommonClip>& clip,
                                               const std::shared_ptr<CommonTrack>& track, int64_t position,
                                               int64_t offset)
{
    const bool split = clip && spliteClip(clip, track, position, false);
    const ClipList clips = track->getAllClips();
    const int index = clip ? track->indexOfClip(clip.get()) : -1;
    if (index < 0)
        return split;
    for (qsizetype i = index + (split ? 1 : 0); i < clips.size(); ++i)
        clips[i]->setPosition(clips[i]->position() + offset);
    return split;
}

int64_t ClipPlacement::trackEnd(const CommonTrack& track)
{
    const ClipList clips = track.getAllClips();
    return clips.isEmpty() ? 0 : endOf(*clips.last());
}

void ClipPlacement::dropTransition(const std::shared_ptr<VideoClip>& clip)
{
    if (!clip || !clip->hasTransition())
        return;
    const ComPtr<IClip> transition(clip->getTransitionClip());
    registerProjectUndo([clip, transition] { putTransitionBack(clip, transition); },
                        static_cast<const CommonClip*>(clip.get()));
    clip->setTransitionClip(nullptr);
    timeline().sortVideoTrackClips();
    projectFileChangeNotification();
}
