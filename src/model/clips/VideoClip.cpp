// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clips/VideoClip.h"

#include "engine/program/ClipSettings.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/interfaces/ITrack.h"
#include "engine/com/WideString.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"

#include <algorithm>

namespace {

// The engine track of the main video track, where transitions lie, when `clip` is on it.
ITrack* mainEngineTrackOf(const CommonClip* clip)
{
    // Null covers both a missing main track and a clip that is not on it. Callers then skip the
    // engine track work, so a clip that lies on no track still keeps its own settings.
    const std::shared_ptr<CommonTrack> track =
        CommonTimeline::defaultCommonTimeline().CommonTrackByType({TrackType::Video, 0});
    return track && track->containsClip(clip) ? track->trackPointerValue() : nullptr;
}

// A null clip counts as length 0, so the result alone cannot tell a missing transition from an
// empty one. dropEmptyTransition() therefore asks hasTransition() as well.
int64_t lengthOf(IClip* clip)
{
    return clip ? clip->GetDuration() : 0;
}

// Gives -1 for a null clip or a failed lookup. A time from 0 upward never equals it, so
// leadsOnlyInto() answers false for such a clip.
int64_t positionOn(ITrack& track, IClip* clip)
{
    int64_t position = -1;
    return clip && track.GetClipPosition(clip, &position) == NLE_OK ? position : -1;
}

// True when `clip` is at `time` on `track` and `next` comes right after it there, with nothing
// else at that time after `next`.
bool leadsOnlyInto(ITrack& track, IClip* clip, IClip* next, int64_t time)
{
    // Both clips must start at exactly `time`, and the track's index order decides which of them
    // comes first. Any engine call that fails makes the answer false, which sends layAt() on to
    // place the transition itself.
    int32_t index = -1;
    int32_t count = 0;
    if (positionOn(track, clip) != time || positionOn(track, next) != time || track.GetClipIndex(clip, &index) != NLE_OK
        || track.GetClipCount(&count) != NLE_OK)
        return false;
    ComPtr<IClip> after, further;
    if (index + 1 >= count || track.GetClip(index + 1, after.put()) != NLE_OK || after.get() != next)
        return false;
    // With `clip` at index 3 and `next` at 4, the clip at index 5 must start later than `time`;
    // when the count is 5 there is none and the answer is true. A failed lookup gives position -1,
    // which is not later, so it also answers false.
    return index + 2 >= count
           || (track.GetClip(index + 2, further.put()) == NLE_OK && positionOn(track, further.get()) > time);
}

// The result is a borrowed pointer: use it only while the clip still holds the resource, and do
// not release it. A null clip gives null.
INLEResource* resourceOf(IClip* clip)
{
    ComPtr<INLEResource> resource;
    if (clip)
        clip->GetResource(resource.put());
    return resource.get();  // the clip keeps its own reference
}

}  // namespace

// Only stores the transition. Putting one on the engine track is the work of setTransitionClip().
VideoClip::VideoClip(IClip* clip, std::shared_ptr<AudioClip> audioClip, IClip* transitionClip)
    : ClipOfClass(clip), _audioClip(std::move(audioClip)), _transitionClip(transitionClip)
{
}

// The sound and the transition are duplicated as well, so that the copy does not share them with
// this clip. The cloned transition is held by the copy but not put on a track here.
std::shared_ptr<CommonClip> VideoClip::copy() const
{
    const auto result = std::static_pointer_cast<VideoClip>(CommonClip::copy());
    if (!result)
        return nullptr;
    if (_audioClip)
        result->setAudioClip(std::static_pointer_cast<AudioClip>(_audioClip->copy()));
    result->copyTransitionClip(_transitionClip.get());
    return result;
}

void VideoClip::setPosition(int64_t position)
{
    CommonClip::setPosition(position);
    if (_audioClip)
        _audioClip->setPosition(position);
    // The transition ends where the clip ends, so it has to be laid again after each move, with
    // its length unchanged.
    sortTransClipPosition(transitionDuration());
}

// Moves the clip, its sound and its transition without sorting the track. False means that the
// transition could not be laid or did not keep its length; the clip and its sound have been moved
// even then.
bool VideoClip::layAt(ITrack* mainTrack, int64_t position, IClip* next)
{
    CommonClip::setPosition(position);
    if (_audioClip)
        _audioClip->setPosition(position);
    if (!_transitionClip)
        return true;
    const int64_t length = transitionDuration();
    _transitionClip->SetSourceEnd(length);
    if (!mainTrack)
        return false;
    // A clip laid at 2000 that lasts 5000, with a transition of 800, has its transition at 2000 +
    // 5000 - 800 = 6200.
    const int64_t at = position + duration() - length;
    // A transition that already stands at this time directly before `next` is left alone; the
    // engine is asked to move it only otherwise.
    const bool placed = (next && leadsOnlyInto(*mainTrack, _transitionClip.get(), next, at))
                        || mainTrack->SetClipPosition(_transitionClip.get(), at) == NLE_OK;
    // The length is read again because placing the clip may succeed and still leave the transition
    // with another length than the one asked for.
    return placed && transitionDuration() == length;
}

// Swaps the transition on the track and in the member, without an undo step and without sorting.
// replaceTransitionClip() adds both.
void VideoClip::setTransitionClip(IClip* transition)
{
    // Held before anything is removed, so that the incoming clip stays alive while the old one
    // leaves the track and the member.
    ComPtr<IClip> incoming(transition);
    ITrack* track = mainEngineTrackOf(this);
    // Measured before the old transition goes. An outgoing transition decides the length used for
    // the start; installTransition() has by then given a replacement that same length, unless it
    // was 0.
    const int64_t length = _transitionClip ? lengthOf(_transitionClip.get()) : lengthOf(transition);
    if (track && _transitionClip)
        track->RemoveClip(_transitionClip.get());
    // The start is kept from going below 0: a clip at 0 lasting 300 with a length of 500 would
    // give -200, and 0 is used.
    if (track && incoming)
        track->AddClip(incoming.get(), std::max<int64_t>(0, position() + duration() - length));
    _transitionClip = std::move(incoming);
}

// Stores a clone without touching any track. A null transition or a failed clone leaves this clip
// without one.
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
    setTransitionDurationInPlace(duration);
    // The next clip starts where the transition now starts.
    CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
}

// The undo step names this same method with the old length, so undoing resizes and lays the
// transition again but does not sort the track from here.
void VideoClip::setTransitionDurationInPlace(int64_t duration)
{
    if (!_transitionClip)
        return;
    undoableSet(&VideoClip::setTransitionDurationInPlace, transitionDuration(), duration,
                [&] { sortTransClipPosition(duration); });
}

// Sets the length first and then the start, so that the end stays on the clip's end: a clip at
// 2000 lasting 4000 with a duration of 1000 gets its transition at 5000. Off the main track only
// the length changes.
void VideoClip::sortTransClipPosition(int64_t duration)
{
    if (!_transitionClip)
        return;
    _transitionClip->SetSourceEnd(duration);
    if (ITrack* track = mainEngineTrackOf(this))
        track->SetClipPosition(_transitionClip.get(), position() + this->duration() - duration);
}

// Half of each neighbour at most, so that a clip with a transition at both ends has room for the
// two. Lengths 5000 and 3020 give min(2500, 1510) = 1510; if kMinClipDuration were 40, that would
// be cut down to 1480. The last clip is bound by its own half alone.
int64_t VideoClip::maxTransitionDuration() const
{
    int64_t half = duration() / 2;
    if (const std::shared_ptr<CommonClip> next = CommonTimeline::defaultCommonTimeline().nextClipByClip(this))
        half = std::min(half, next->duration() / 2);
    return half - half % kMinClipDuration;
}

ComPtr<IVideoClipProcessor> VideoClip::videoClipProcesspointer() const
{
    return ComPtr<IClip>(clipPointerValue()).as<IVideoClipProcessor>();
}

ComPtr<IImageClipProcessor> VideoClip::imageClipPointer() const
{
    return ComPtr<IClip>(clipPointerValue()).as<IImageClipProcessor>();
}

// The trimmed times are worked out first and compared with the present ones. When limits leave
// nothing to trim, the result is false and neither picture nor sound is touched.
bool VideoClip::leftTrimTime(int64_t delta)
{
    if (leftTrimmedTimes(delta) == clipTimes())
        return false;
    CommonClip::leftTrimTime(delta);
    if (_audioClip)
        _audioClip->leftTrimTime(delta);
    dropEmptyTransition();
    return true;
}

bool VideoClip::rightTrimTime(int64_t delta)
{
    if (rightTrimmedTimes(delta) == clipTimes())
        return false;
    // Null when there is no clip before this one or it is no VideoClip. Its transition leads into
    // this clip and is bound by this clip's length too, so this trim can leave it empty.
    const auto previous =
        std::dynamic_pointer_cast<VideoClip>(CommonTimeline::defaultCommonTimeline().previousClipByClip(this));
    CommonClip::rightTrimTime(delta);
    if (_audioClip)
        _audioClip->rightTrimTime(delta);
    dropEmptyTransition();
    if (previous)
        previous->dropEmptyTransition();
    return true;
}

// Goes through setTransitionResource(), so the removal is undoable, sorts the track and calls the
// change hook.
void VideoClip::dropEmptyTransition()
{
    if (hasTransition() && transitionDuration() == 0)
        setTransitionResource(nullptr);
}

std::shared_ptr<CommonResource> VideoClip::transitionResource() const
{
    INLEResource* resource = resourceOf(_transitionClip.get());
    if (!resource)
        return nullptr;
    // The kept wrapper counts only while it wraps the resource of the present transition. Undo can
    // swap the transition without updating `_transResource`, and this comparison keeps a stale
    // wrapper from being returned.
    if (_transResource && _transResource->resource() == resource)
        return _transResource;
    return CommonResource::resourceWithPointer(resource);
}

void VideoClip::setTransitionResource(const std::shared_ptr<CommonResource>& resource)
{
    if (hasTransition())
        changeTransitionResource(resource);
    else
        addTransitionResource(resource);
    // Called even when installTransition() found nothing to change.
    projectFileChangeNotification();
}

void VideoClip::addTransitionResource(const std::shared_ptr<CommonResource>& resource)
{
    // Length 0 leaves the new clip with the length the engine made it with.
    installTransition(resource, 0);
}

void VideoClip::changeTransitionResource(const std::shared_ptr<CommonResource>& resource)
{
    // The replacement takes over the present length, so changing the kind of transition does not
    // shift the clips after it.
    installTransition(resource, transitionDuration());
}

void VideoClip::installTransition(const std::shared_ptr<CommonResource>& resource, int64_t length)
{
    // Without a resource any transition goes, also one whose resource left the library.
    const std::shared_ptr<CommonResource> held = transitionResource();
    // Nothing happens when the same resource is already in use, or when there is neither a
    // resource to set nor a transition to remove. This also avoids an empty undo step.
    if (resource ? resource->isSameResource(held.get()) : !hasTransition())
        return;
    const ComPtr<IClip> made = resource ? createTransClipByResource(resource.get()) : ComPtr<IClip>();
    // Must come before the clip goes on the track, because its start is worked out from the
    // length.
    if (made && length > 0)
        made->SetSourceEnd(length);
    replaceTransitionClip(made);
    _transResource = resource;
}

void VideoClip::replaceTransitionClip(ComPtr<IClip> transition)
{
    // The old transition is handed over as a counted pointer, so it outlives its removal from the
    // track, and undo puts back that very clip with its length.
    undoableSet(&VideoClip::replaceTransitionClip, _transitionClip, transition, [&] {
        setTransitionClip(transition.get());
        // The transition keeps its own length; the next clip starts where it starts.
        CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
    });
}

ComPtr<IClip> VideoClip::createTransClipByResource(const CommonResource* resource)
{
    ComPtr<IClip> clip;
    INLEService* service = CommonTimeline::defaultCommonTimeline().service();
    // The clip is only created here, not yet on a track. The result stays null without a service
    // or an engine resource.
    if (service && resource && resource->resource())
        service->CreateClip({NLE_CLIP_TRANSITION, resource->resource()}, clip.put());
    return clip;
}

// Without a processor `write` is not run at all, so getters built on this return the value they
// started with.
void VideoClip::withProcessor(const std::function<void(IVideoClipProcessor&)>& write) const
{
    if (const ComPtr<IVideoClipProcessor> processor = videoClipProcesspointer())
        write(*processor);
}

// Shared by the picture getters, which differ only in the engine method they pass. Without a
// processor or after a failed call the result is 0, whatever the call left in `value`.
int VideoClip::readPicture(int32_t (IVideoClipProcessor::*getter)(int32_t*)) const
{
    int32_t value = 0;
    const ComPtr<IVideoClipProcessor> processor = videoClipProcesspointer();
    return processor && ((*processor).*getter)(&value) == NLE_OK ? value : 0;
}

int VideoClip::getBrightness() const
{
    return readPicture(&IVideoClipProcessor::GetBrightness);
}

int VideoClip::getSaturation() const
{
    return readPicture(&IVideoClipProcessor::GetSaturation);
}

int VideoClip::getContrast() const
{
    return readPicture(&IVideoClipProcessor::GetContrast);
}

int VideoClip::getHue() const
{
    return readPicture(&IVideoClipProcessor::GetHue);
}

int VideoClip::getRotation() const
{
    return readPicture(&IVideoClipProcessor::GetRotation);
}

int VideoClip::getFlipFlag() const
{
    const ComPtr<IVideoClipProcessor> processor = videoClipProcesspointer();
    return processor ? processor->GetMirrorFlags() : 0;
}

NLECropRect VideoClip::getCropRect() const
{
    NLECropRect rect{};
    withProcessor([&](IVideoClipProcessor& processor) {
        // Cleared again on failure, since the call may have filled part of the record. The tilt
        // shift and drift getters do the same.
        if (processor.GetCropRect(&rect) != NLE_OK)
            rect = {};
    });
    return rect;
}

FaceOffParam VideoClip::getFaceDetectStyleParam() const
{
    FaceOffParam param;
    withProcessor([&](IVideoClipProcessor& processor) {
        int32_t style = 0, blockSize = 0;
        const wchar_t* path = nullptr;
        // The engine writes into locals, so a failed call leaves the default parameters as they
        // were.
        if (processor.GetFaceOff(&style, &blockSize, &path) == NLE_OK)
            param = {style, blockSize, stringWithWCharString(path)};
    });
    return param;
}

TiltShiftParam VideoClip::getTiltShiftParam() const
{
    TiltShiftParam param;
    withProcessor([&](IVideoClipProcessor& processor) {
        if (processor.GetTiltShift(&param.enabled, &param.band) != NLE_OK)
            param = {};
    });
    return param;
}

DriftParam VideoClip::getDriftParam() const
{
    DriftParam param;
    withProcessor([&](IVideoClipProcessor& processor) {
        if (processor.GetDrift(&param.enabled, &param.step, &param.length) != NLE_OK)
            param = {};
    });
    return param;
}

NLEStaticMosaic VideoClip::getStaticMosaic() const
{
    // The fallback is the default mosaic of the clip settings, not a zeroed record, both without a
    // processor and after a failed read.
    NLEStaticMosaic mosaic = engine::ClipSettings::defaultStaticMosaic();
    withProcessor([&](IVideoClipProcessor& processor) {
        if (processor.GetStaticMosaic(&mosaic) != NLE_OK)
            mosaic = engine::ClipSettings::defaultStaticMosaic();
    });
    return mosaic;
}

// The pattern of the setters below: the present value is read before the change runs and is what
// undo hands back to the same setter. The engine write is skipped without a processor.
void VideoClip::setBrightness(int value)
{
    undoableSet(&VideoClip::setBrightness, getBrightness(), value,
                [&] { withProcessor([&](IVideoClipProcessor& processor) { processor.SetBrightness(value); }); });
}

void VideoClip::setSaturation(int value)
{
    undoableSet(&VideoClip::setSaturation, getSaturation(), value,
                [&] { withProcessor([&](IVideoClipProcessor& processor) { processor.SetSaturation(value); }); });
}

void VideoClip::setContrast(int value)
{
    undoableSet(&VideoClip::setContrast, getContrast(), value,
                [&] { withProcessor([&](IVideoClipProcessor& processor) { processor.SetContrast(value); }); });
}

void VideoClip::setHue(int value)
{
    undoableSet(&VideoClip::setHue, getHue(), value,
                [&] { withProcessor([&](IVideoClipProcessor& processor) { processor.SetHue(value); }); });
}

void VideoClip::setRotation(int degrees)
{
    undoableSet(&VideoClip::setRotation, getRotation(), degrees,
                [&] { withProcessor([&](IVideoClipProcessor& processor) { processor.SetRotation(degrees); }); });
}

void VideoClip::setFlipFlag(int flags)
{
    undoableSet(&VideoClip::setFlipFlag, getFlipFlag(), flags,
                [&] { withProcessor([&](IVideoClipProcessor& processor) { processor.SetMirrorFlags(flags); }); });
}

void VideoClip::setCropRect(NLECropRect rect)
{
    undoableSet(&VideoClip::setCropRect, getCropRect(), rect,
                [&] { withProcessor([&](IVideoClipProcessor& processor) { processor.SetCropRect(rect); }); });
}

void VideoClip::setFaceDetectStyleParam(FaceOffParam param)
{
    undoableSet(&VideoClip::setFaceDetectStyleParam, getFaceDetectStyleParam(), param, [&] {
        withProcessor([&](IVideoClipProcessor& processor) {
            // The temporary wide string lives until the call returns, so the engine can read the
            // path during the call but must not keep the pointer.
            processor.SetFaceOff(param.style, param.blockSize, getWCharString(param.imagePath).c_str());
        });
    });
}

void VideoClip::setTiltShiftParam(TiltShiftParam param)
{
    undoableSet(&VideoClip::setTiltShiftParam, getTiltShiftParam(), param, [&] {
        withProcessor([&](IVideoClipProcessor& processor) { processor.SetTiltShift(param.enabled, &param.band); });
    });
}

void VideoClip::setDriftParam(DriftParam param)
{
    undoableSet(&VideoClip::setDriftParam, getDriftParam(), param, [&] {
        withProcessor(
            [&](IVideoClipProcessor& processor) { processor.SetDrift(param.enabled, param.step, param.length); });
    });
}

void VideoClip::setStaticMosaic(NLEStaticMosaic mosaic)
{
    undoableSet(&VideoClip::setStaticMosaic, getStaticMosaic(), mosaic,
                [&] { withProcessor([&](IVideoClipProcessor& processor) { processor.SetStaticMosaic(&mosaic); }); });
}

double VideoClip::getSpeedValue() const
{
    double speed = 0;
    const ComPtr<IVideoClipProcessor> processor = videoClipProcesspointer();
    return processor && processor->GetSpeed(&speed) == NLE_OK ? speed : 0;
}

void VideoClip::setVideoClipSpeedValue(double speed)
{
    undoableSet(&VideoClip::setVideoClipSpeedValue, getSpeedValue(), speed, [&] {
        withProcessor([&](IVideoClipProcessor& processor) { processor.SetSpeed(speed); });
        // Speed alters how long the clip lasts, so the clips after it have to be laid again. Being
        // part of the change, this happens on undo too.
        CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
    });
}

// The undo step of setVideoClipSpeedValue() covers the picture alone; the sound is set through its
// own clip.
void VideoClip::setSpeedValue(double speed)
{
    setVideoClipSpeedValue(speed);
    if (_audioClip)
        _audioClip->setSpeedValue(speed);
}

std::shared_ptr<CommonResource> VideoClip::motion() const
{
    const ComPtr<IImageClipProcessor> image = imageClipPointer();
    ComPtr<INLEResource> resource;
    // The order matters: a clip of type Video is turned away before GetMotion is called, and so is
    // a clip without an image processor.
    if (clipType() == ClipType::Video || !image || image->GetMotion(resource.put()) != NLE_OK || !resource)
        return nullptr;
    return CommonResource::resourceWithPointer(resource.get());
}

void VideoClip::setMotion(std::shared_ptr<CommonResource> motion)
{
    if (clipType() == ClipType::Video)
        return;
    undoableSet(&VideoClip::setMotion, this->motion(), [&] {
        // A null motion clears the one the image has.
        if (const ComPtr<IImageClipProcessor> image = imageClipPointer())
            image->SetMotion(motion ? motion->resource() : nullptr);
    });
}

// The sound values live in the attached audio clip. Without one these getters give 0 and the
// setters below do nothing.
int VideoClip::getAudioVolume() const
{
    return _audioClip ? _audioClip->getAudioVolume() : 0;
}

int VideoClip::getFadeIn() const
{
    return _audioClip ? _audioClip->getFadeIn() : 0;
}

int VideoClip::getFadeOut() const
{
    return _audioClip ? _audioClip->getFadeOut() : 0;
}

double VideoClip::getPitchSemitones() const
{
    return _audioClip ? _audioClip->getPitchSemitones() : 0;
}

void VideoClip::setAudioVolume(int volume)
{
    if (_audioClip)
        _audioClip->setAudioVolume(volume);
}

void VideoClip::setFadeIn(int fadeIn)
{
    if (_audioClip)
        _audioClip->setFadeIn(fadeIn);
}

void VideoClip::setFadeOut(int fadeOut)
{
    if (_audioClip)
        _audioClip->setFadeOut(fadeOut);
}

void VideoClip::setPitchSemiTones(double semitones)
{
    if (_audioClip)
        _audioClip->setPitchSemiTones(semitones);
}

QSize VideoClip::getOriginSize() const
{
    ComPtr<IMediaStream> video, audio;
    ComPtr<IStreamInfo> info;
    INLEResource* resource = resourceOf(clipPointerValue());
    // Each step needs the object found by the one before, and the first that fails ends in an
    // invalid QSize, which callers can tell by isValid().
    if (!resource || resource->GetStreams(video.put(), audio.put()) != NLE_OK || !video
        || video->GetStreamInfo(info.put()) != NLE_OK || !info)
        return {};
    const NLEVideoFormat* format = info->GetVideoFormat();
    return format ? QSize(format->width, format->height) : QSize();
}

std::shared_ptr<VideoClip> VideoClip::cloneClipForCropping() const
{
    auto clone = std::static_pointer_cast<VideoClip>(copy());
    if (!clone)
        return nullptr;
    // Written straight to the clone's engine interfaces instead of through the setters, so that
    // preparing the clone leaves no undo step.
    if (const ComPtr<IVideoClipProcessor> processor = clone->videoClipProcesspointer())
        processor->SetCropRect({0, 0, 0, 0});
    if (const ComPtr<IImageClipProcessor> image = clone->imageClipPointer())
        image->SetMotion(nullptr);
    return clone;
}

std::shared_ptr<VideoClip> VideoClip::cloneClipForPowerTools() const
{
    // Uses the base class copy, so the sound and transition that copy() duplicates are not added.
    // Unlike the clone for cropping, the crop is not reset here.
    auto clone = std::static_pointer_cast<VideoClip>(CommonClip::copy());
    if (!clone)
        return nullptr;
    if (const ComPtr<IImageClipProcessor> image = clone->imageClipPointer())
        image->SetMotion(nullptr);
    return clone;
}

// Reads through this clip's getters, so a value that cannot be read reaches the clone as its
// default. The writes go directly to the clone's processor and record no undo step.
void VideoClip::copyPowerToolsTo(VideoClip& clone) const
{
    const ComPtr<IVideoClipProcessor> processor = clone.videoClipProcesspointer();
    if (!processor)
        return;
    const TiltShiftParam tiltShift = getTiltShiftParam();
    processor->SetTiltShift(tiltShift.enabled, &tiltShift.band);
    const NLEStaticMosaic mosaic = getStaticMosaic();
    processor->SetStaticMosaic(&mosaic);
    const FaceOffParam faceOff = getFaceDetectStyleParam();
    processor->SetFaceOff(faceOff.style, faceOff.blockSize, getWCharString(faceOff.imagePath).c_str());
}
