/*
 * Places the clips made from successive resources one after another, starting at a requested
 * position. The clips of one resource go to the tracks of their kinds inside one transaction, and
 * a refusal rolls them all back. What was placed is remembered, so one instance has to serve a
 * whole run of resources.
 */
#include "model/ImportPlacement.h"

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
    CommonTimeline::defaultCommonTimeline().resetAllFocusClips();
    const int type = resource->type();
    // Video and image resources count from _mediaPosition and the others from _position, because
    // the two starting points can differ once clips have landed.
    int64_t running = type == ResourceTypeVideo || type == ResourceTypeImage ? _mediaPosition : _position;
    ProjectEditTransaction transaction;
    ClipList placedNow;
    for (const std::shared_ptr<CommonClip>& clip : clips) {
        const std::shared_ptr<CommonTrack> track = trackFor(clip->clipType());
        if (!track)
            continue;
        if (!addClip(clip, track, running + lengthBefore(clip->clipType()), recordMerge)) {
            transaction.rollback();
            return false;
        }
        // Read back from the clip, since it may have landed elsewhere than asked.
        running = clip->position();
        placedNow.append(clip);
    }
    // Members change only after the loop above succeeded, so a rolled back resource does not shift
    // the next one.
    for (const std::shared_ptr<CommonClip>& clip : placedNow) {
        if (!_mediaPositionFollowed && isMainTrackType(clip->clipType())) {
            _mediaPosition = clip->position();
            _mediaPositionFollowed = true;
        }
        if (_placed.isEmpty())
            _position = clip->position();
        _placed.append(clip);
    }
    return true;
}

std::shared_ptr<CommonTrack> ImportPlacement::trackFor(int clipType) const
{
    int trackType = TrackTypePIP;
    switch (clipType) {
    case ClipTypeVideo:
    case ClipTypeImage: trackType = TrackTypeVideo; break;
    case ClipTypeAudio: trackType = TrackTypeAudio; break;
    case ClipTypeRecord: trackType = TrackTypeRecord; break;
    case ClipTypeMusic: trackType = TrackTypeMusic; break;
    case ClipTypeEffect: trackType = TrackTypeEffect; break;
    case ClipTypeTitle: trackType = TrackTypeTitle; break;
    default: break;
    }
    return CommonTimeline::defaultCommonTimeline().CommonTrackByType(trackType, _trackIndex);
}

int64_t ImportPlacement::lengthBefore(int clipType) const
{
    int64_t length = 0;
    // Video and image lengths add up together, as do the two picture-in-picture kinds. With
    // _mediaPosition at 2000 and a 3000 video and a 4000 image placed, a following image resource
    // starts at 2000 + 7000 = 9000.
    for (const std::shared_ptr<CommonClip>& placed : _placed) {
        const int placedType = placed->clipType();
        if (placedType == clipType || (isMainTrackType(placedType) && isMainTrackType(clipType))
            || (isPIPType(placedType) && isPIPType(clipType)))
            length += placed->duration();
    }
    return length;
}

bool ImportPlacement::addClip(const std::shared_ptr<CommonClip>& clip, const std::shared_ptr<CommonTrack>& track,
                              int64_t position, bool overwrite)
{
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    // Written on every call, false included, so an earlier merge does not carry over to this clip.
    timeline.setRecordClipMerge(overwrite);
    return timeline.addClip(clip, track, position);
}
