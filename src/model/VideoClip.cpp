/*
 * Keeps a video clip's linked sound and its transition in step with the clip. The transition is a
 * separate engine clip lying against this clip's end, so moving the clip or changing the
 * transition's length places it again. The engine track is touched only when the clip is on the
 * main track; otherwise the transition is merely held here.
 */
#include "model/VideoClip.h"

#include "engine/ITrack.h"
#include "model/CommonTimeline.h"
#include "model/CommonTrack.h"

#include <algorithm>

namespace {

// The engine track of the main video track, where transitions lie, when `clip` is on it.
ITrack* mainEngineTrackOf(const CommonClip* clip)
{
    const std::shared_ptr<CommonTrack> track =
        CommonTimeline::defaultCommonTimeline().CommonTrackByType(TrackTypeVideo, 0);
    return track && track->containsClip(clip) ? track->trackPointerValue() : nullptr;
}

int64_t lengthOf(IClip* clip)
{
    return clip ? clip->GetDuration() : 0;
}

}  // namespace

VideoClip::VideoClip(IClip* clip, std::shared_ptr<AudioClip> audioClip, IClip* transitionClip)
    : ClipOfClass(clip), _audioClip(std::move(audioClip)), _transitionClip(transitionClip)
{
}

std::shared_ptr<CommonClip> VideoClip::copy() const
{
    const auto result = std::static_pointer_cast<VideoClip>(CommonClip::copy());
    if (!result)
        return nullptr;
    if (_audioClip)
        result->setAudioClip(std::static_pointer_cast<AudioClip>(_audioClip->copy()));
    // Cloned, not shared, so that each clip can place and resize its own transition.
    result->copyTransitionClip(_transitionClip.get());
    return result;
}

void VideoClip::setPosition(int64_t position)
{
    CommonClip::setPosition(position);
    if (_audioClip)
        _audioClip->setPosition(position);
    sortTransClipPosition(transitionDuration());
}

void VideoClip::setTransitionClip(IClip* transition)
{
    // Takes a reference before the old transition is let go, in case both are the same object.
    ComPtr<IClip> incoming(transition);
    ITrack* track = mainEngineTrackOf(this);
    const int64_t length = _transitionClip ? lengthOf(_transitionClip.get()) : lengthOf(transition);
    if (track && _transitionClip)
        track->RemoveClip(_transitionClip.get());
    if (track && incoming)
        track->AddClip(incoming.get(), std::max<int64_t>(0, position() + duration() - length));
    _transitionClip = std::move(incoming);
}

void VideoClip::copyTransitionClip(IClip* transition)
{
    ComPtr<IClip> clone;
    if (transition && transition->Clone(clone.put()) != NLE_OK)
        clone.reset();
    _transitionClip = std::move(clone);
}

int64_t VideoClip::transitionDuration() const
{
    return lengthOf(_transitionClip.get());
}

void VideoClip::setTransitionDuration(int64_t duration)
{
    if (!_transitionClip)
        return;
    // The present length is read before the change, as the value for undo to return to.
    undoableSet(&VideoClip::setTransitionDuration, transitionDuration(), [&] { sortTransClipPosition(duration); });
}

void VideoClip::sortTransClipPosition(int64_t duration)
{
    if (!_transitionClip)
        return;
    _transitionClip->SetSourceEnd(duration);
    // The start is the clip's end less the length: a clip at 10000 lasting 5000 puts a 1000
    // transition at 14000. The parameter hides the method, hence this->duration().
    if (ITrack* track = mainEngineTrackOf(this))
        track->SetClipPosition(_transitionClip.get(), position() + this->duration() - duration);
}

int64_t VideoClip::maxTransitionDuration() const
{
    // The shorter neighbour sets the limit: lengths 5000 and 3000 give min(2500, 1500) = 1500
    // before rounding.
    int64_t half = duration() / 2;
    if (const std::shared_ptr<CommonClip> next = CommonTimeline::defaultCommonTimeline().nextClipByClip(this))
        half = std::min(half, next->duration() / 2);
    // Rounds down to a multiple of kMinClipDuration; a half shorter than that gives 0.
    return half - half % kMinClipDuration;
}
