// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/import/ImportPlacement.h"

#include "model/project/CommonTimeline.h"
#include "model/project/ProjectEditTransaction.h"
#include "model/import/ResourceClips.h"

ImportPlacement::ImportPlacement(TrackRef track, int64_t position)
    : _track(track), _position(position), _mediaPosition(position)
{
}

bool ImportPlacement::place(const std::shared_ptr<CommonResource>& resource, bool recordMerge)
{
    const ClipList clips = ResourceClips::createClipsByResource(resource, _track.kind);
    if (clips.isEmpty())
        return false;
    CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
    const ResourceType type = resource->type();
    int64_t running = type == ResourceType::Video || type == ResourceType::Image ? _mediaPosition : _position;
    ProjectEditTransaction transaction;
    ClipList placedNow;
    for (const std::shared_ptr<CommonClip>& clip : clips) {
        const std::shared_ptr<CommonTrack> track = trackFor(clip->clipType());
        if (!track)
            continue;
        if (!addClip(clip, track, running + lengthBefore(clip->clipType()), recordMerge,
                     type == ResourceType::IntroCredit)) {
            transaction.rollback();
            return false;
        }
        running = clip->position();
        placedNow.append(clip);
    }
    for (const std::shared_ptr<CommonClip>& clip : placedNow) {
        if (!_mediaPositionFollowed && CommonTrack::trackTypeOfClipType(clip->clipType()) == TrackType::Video) {
            _mediaPosition = clip->position();
            _mediaPositionFollowed = true;
        }
        if (_placed.isEmpty())
            _position = clip->position();
        _placed.append(clip);
    }
    return true;
}

std::shared_ptr<CommonTrack> ImportPlacement::trackFor(ClipType clipType) const
{
    return CommonTimeline::defaultCommonTimeline().CommonTrackByType(
        {CommonTrack::trackTypeOfClipType(clipType), _track.index});
}

int64_t ImportPlacement::lengthBefore(ClipType clipType) const
{
    const TrackType trackType = CommonTrack::trackTypeOfClipType(clipType);
    int64_t length = 0;
    for (const std::shared_ptr<CommonClip>& placed : _placed) {
        if (CommonTrack::trackTypeOfClipType(placed->clipType()) == trackType)
            length += placed->duration();
    }
    return length;
}

bool ImportPlacement::addClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                              int64_t position, bool overwrite, bool insertTitle)
{
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    timeline.setRecordClipMerge(overwrite);
    timeline.setTitleClipInsert(insertTitle);
    return timeline.addClip(clip, track, position);
}
