#include "model/ImportPlacement.h"

#include "model/ClipPlacement.h"
#include "model/CommonTimeline.h"
#include "model/ProjectEditTransaction.h"
#include "model/ResourceClips.h"

namespace {

bool isMainTrackType(int clipType)
{
    return clipType == ClipTypeVideo || clipType == ClipTypeImage;
}

bool isPIPType(int clipType)
{
    return clipType == ClipTypePIPVideo || clipType == ClipTypePIPImage;
}

}  // namespace

ImportPlacement::ImportPlacement(int trackType, int64_t position, int trackIndex)
    : _trackType(trackType), _trackIndex(trackIndex), _position(position), _mediaPosition(position)
{
}

bool ImportPlacement::place(const std::shared_ptr<CommonResource>& resource, bool recordMerge)
{
    const ClipList clips = ResourceClips::createClipsByResource(resource, _trackType);
    if (clips.isEmpty())
        return false;
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    timeline.resetAllFocusClips();
    const int type = resource->type();
    int64_t running = type == ResourceTypeVideo || type == ResourceTypeImage ? _mediaPosition : _position;
    ProjectEditTransaction transaction;
    QList<Placed> placedNow;
    for (const std::shared_ptr<CommonClip>& clip : clips) {
        const std::shared_ptr<CommonTrack> track = trackFor(clip->clipType());
        if (!track)
            continue;
        if (!addClip(clip, track, running + lengthBefore(clip->clipType()), recordMerge)) {
            transaction.rollback();
            return false;
        }
        running = clip->position();
        placedNow.append({clip, _trackIndex});
    }
    for (const Placed& placed : placedNow) {
        if (!_mediaPositionFollowed && isMainTrackType(placed.clip->clipType())) {
            _mediaPosition = placed.clip->position();
            _mediaPositionFollowed = true;
        }
        if (_placed.isEmpty())
            _position = placed.clip->position();
        _placed.append(placed);
    }
    return true;
}

ClipList ImportPlacement::placedClips() const
{
    ClipList clips;
    for (const Placed& placed : _placed)
        clips.append(placed.clip);
    return clips;
}

std::shared_ptr<CommonTrack> ImportPlacement::trackFor(int clipType) const
{
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    switch (clipType) {
    case ClipTypeVideo:
    case ClipTypeImage: return timeline.CommonTrackByType(TrackTypeVideo, 0);
    case ClipTypeAudio: return timeline.CommonTrackByType(TrackTypeAudio, 0);
    case ClipTypeRecord: return timeline.CommonTrackByType(TrackTypeRecord, 0);
    case ClipTypeMusic: return timeline.CommonTrackByType(TrackTypeMusic, 0);
    case ClipTypeEffect: return timeline.CommonTrackByType(TrackTypeEffect, 0);
    case ClipTypeTitle: return timeline.CommonTrackByType(TrackTypeTitle, 0);
    case ClipTypePIPVideo:
    case ClipTypePIPImage: return timeline.CommonTrackByType(TrackTypePIP, _trackIndex);
    default: return nullptr;
    }
}

int64_t ImportPlacement::lengthBefore(int clipType) const
{
    int64_t length = 0;
    for (const Placed& placed : _placed) {
        const int placedType = placed.clip->clipType();
        const bool sameTrack = (placedType == clipType && placed.trackIndex == _trackIndex)
                               || (isMainTrackType(placedType) && isMainTrackType(clipType))
                               || (isPIPType(placedType) && isPIPType(clipType) && placed.trackIndex == _trackIndex);
        if (sameTrack)
            length += placed.clip->duration();
    }
    return length;
}

bool ImportPlacement::addClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                              int64_t position, bool overwrite)
{
    return ClipPlacement::addClip(clip, track, position, overwrite);
}
