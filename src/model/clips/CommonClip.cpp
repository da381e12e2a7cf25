// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clips/CommonClip.h"

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/IAudioClipProcessor.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "engine/library/ResourceText.h"
#include "model/project/CommonTimeline.h"
#include "model/core/GlobalFunction.h"
#include "model/core/GlobalKeys.h"
#include "model/core/StreamKind.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kThumbnailWidth = 80;
constexpr int kThumbnailHeight = 60;
bool isVideoStreamType(ClipType type)
{
    return type == ClipType::Video || type == ClipType::Image || type == ClipType::Effect || type == ClipType::Title
           || type == ClipType::PIPVideo || type == ClipType::PIPImage;
}

bool isAudioStreamType(ClipType type)
{
    return type == ClipType::Audio || type == ClipType::Record || type == ClipType::Music;
}

// Reads one 64-bit engine time; 0 when there is no clip or the engine does not answer.
int64_t readTime(IClip* clip, int32_t (IClip::*getter)(int64_t*))
{
    int64_t value = 0;
    // The value is set back to 0 after a failed call, so whatever the getter may have written is
    // not passed on.
    if (clip && (clip->*getter)(&value) != NLE_OK)
        value = 0;
    return value;
}

}  // namespace

CommonClip::CommonClip(IClip* clip) : ComObject(clip) {}

IClip* CommonClip::clipPointerValue() const
{
    return pointerValueAs<IClip>();
}

bool CommonClip::isSameClip(const CommonClip* other) const
{
    if (!other)
        return false;
    // Two different wrappers that both lack an engine clip are not the same clip, hence the null
    // test before the pointers are compared.
    return other == this || (clipPointerValue() && other->clipPointerValue() == clipPointerValue());
}

std::shared_ptr<CommonClip> CommonClip::copy() const
{
    IClip* clip = clipPointerValue();
    ComPtr<IClip> clone;
    if (!clip || clip->Clone(clone.put()) != NLE_OK || !clone)
        return nullptr;
    std::shared_ptr<CommonClip> result = newWrapper(clone.get());
    // The fields are written directly, not through the virtual setPosition(), whose override in a
    // subclass may move more than this clip. The type has to be copied because a new wrapper
    // starts as ClipType::Video.
    result->_position = position();
    result->_clipType = _clipType;
    return result;
}

ClipList CommonClip::copiesOf(const ClipList& clips)
{
    ClipList copies;
    for (const std::shared_ptr<CommonClip>& clip : clips) {
        // A failed copy is skipped, so the result can be shorter than `clips` and its indexes need
        // not match.
        if (std::shared_ptr<CommonClip> copy = clip->copy())
            copies.append(std::move(copy));
    }
    return copies;
}

QString CommonClip::name() const
{
    ComPtr<INLEResource> resource;
    if (IClip* clip = clipPointerValue())
        clip->GetResource(resource.put());
    return resource ? engine::resourceText(resource.get(), &INLEResource::GetName) : QString();
}

bool CommonClip::hasImage() const
{
    const ClipType type = clipType();
    return clipPointerValue() && !isAudioStreamType(type) && type != ClipType::Effect && type != ClipType::Title;
}

QImage CommonClip::image() const
{
    if (!hasImage())
        return {};
    IClip* clip = clipPointerValue();
    const ClipType type = clipType();
    // The size has to be set before the thumbnail is fetched. Picture-in-picture clips skip this
    // and take the size the engine gives.
    if (type == ClipType::Video || type == ClipType::Image)
        clip->SetThumbnailSize(kThumbnailWidth, kThumbnailHeight);
    const BitmapInfoHeader* header = nullptr;
    const uint8_t* bits = nullptr;
    if (clip->GetThumbnail(&header, &bits) != NLE_OK || !header || !bits)
        return {};
    return GlobalFunction::imageWithHeader(header, bits);
}

QVariantMap CommonClip::clipStream() const
{
    const ClipType type = clipType();
    if (!isVideoStreamType(type) && !isAudioStreamType(type))
        return {};
    QVariantMap result;
    const ComPtr<IMediaStream> stream = ComPtr<IClip>(clipPointerValue()).as<IMediaStream>();
    if (stream) {
        result.insert(isAudioStreamType(type) ? kAudioStreamKey : kVideoStreamKey,
                      QVariant::fromValue(ComObject::comObjectWithPointer(stream.get())));
    }
    // Written even when the engine clip offers no stream, so a caller must check for the stream
    // key itself and not just for a map that is not empty.
    result.insert(kStreamTypeKey, toStored(StreamKind::Clip));
    return result;
}

int64_t CommonClip::duration() const
{
    IClip* clip = clipPointerValue();
    return clip ? clip->GetDuration() : 0;
}

int64_t CommonClip::clipStartTime() const
{
    return isSourceBound() ? readTime(clipPointerValue(), &IClip::GetSourceStart) : 0;
}

void CommonClip::setClipStartTime(int64_t time)
{
    if (IClip* clip = clipPointerValue())
        clip->SetSourceStart(time);
}

int64_t CommonClip::clipEndTime() const
{
    return readTime(clipPointerValue(), &IClip::GetSourceEnd);
}

void CommonClip::setClipEndTime(int64_t time)
{
    if (IClip* clip = clipPointerValue())
        clip->SetSourceEnd(time);
}

int64_t CommonClip::clipOrignDuration() const
{
    return readTime(clipPointerValue(), &IClip::GetOriginalDuration);
}

void CommonClip::setPosition(int64_t position)
{
    // The exchange stores the new position and hands back the old one in a single atomic step.
    // Setting the same position again leaves the watching counts alone.
    if (_position.exchange(position) != position)
        bumpWatchers();
}

void CommonClip::selectionChanged()
{
    ++s_selectionChanges;
    bumpWatchers();
}

void CommonClip::bumpWatchers() const
{
    // Relaxed order is enough for the number itself, but it makes no other data visible to a
    // thread that reads the count.
    for (const std::shared_ptr<ChangeCount>& count : _changeWatchers)
        count->fetch_add(1, std::memory_order_relaxed);
}

void CommonClip::unwatchChanges(const ChangeCount* count)
{
    // Matches by address and erases the first hit, so a count that was added twice stays once. A
    // count that is not on the list is ignored.
    const auto it =
        std::find_if(_changeWatchers.cbegin(), _changeWatchers.cend(),
                     [count](const std::shared_ptr<ChangeCount>& watcher) { return watcher.get() == count; });
    if (it != _changeWatchers.cend())
        _changeWatchers.erase(it);
}

void CommonClip::setPositionWithUndoRedo(int64_t position)
{
    auto self = shared_from_this();
    const int64_t old = this->position();
    // Undo calls this same method, which records the inverse and so gives redo. Unlike
    // undoableSet(), a step is recorded even when the position does not change.
    registerUndo([self, old] { self->setPositionWithUndoRedo(old); });
    setPosition(position);
}

bool CommonClip::isSourceBound() const
{
    const ClipType type = clipType();
    return type == ClipType::Video || isAudioStreamType(type) || type == ClipType::PIPVideo;
}

bool CommonClip::isFreeLength() const
{
    const ClipType type = clipType();
    return type == ClipType::Image || type == ClipType::Effect || type == ClipType::Title || type == ClipType::PIPImage;
}

double CommonClip::sourceRate() const
{
    IClip* clip = clipPointerValue();
    if (!clip || !isSourceBound())
        return 1.0;
    const ComPtr<IClip> held(clip);
    double speed = 0;
    // The picture processor is asked first and the sound processor is the fallback. A speed of 0
    // or less is refused, because sourceToTimeline() divides by the result.
    if (const auto picture = held.as<IVideoClipProcessor>();
        picture && picture->GetSpeed(&speed) == NLE_OK && speed > 0)
        return speed;
    if (const auto sound = held.as<IAudioClipProcessor>(); sound && sound->GetSpeed(&speed) == NLE_OK && speed > 0)
        return speed;
    return 1.0;
}

namespace {

// A span of source milliseconds in timeline milliseconds, cut toward zero so that a bound
// taken from it never reaches past the source.
int64_t sourceToTimeline(int64_t source, double rate)
{
    return static_cast<int64_t>(static_cast<double>(source) / rate);
}

int64_t timelineToSource(int64_t time, double rate)
{
    // Rounded to the nearest millisecond: 333 ms at rate 1.5 is 499.5 and gives 500.
    return std::llround(static_cast<double>(time) * rate);
}

}  // namespace

int64_t CommonClip::maxLeftTrim() const
{
    // Leaves kMinClipDuration standing: a clip of 1000 ms can lose 960 on the left. minRightTrim()
    // is the same amount with a minus sign.
    return duration() - kMinClipDuration;
}

int64_t CommonClip::minRightTrim() const
{
    return kMinClipDuration - duration();
}

int64_t CommonClip::minLeftTrim() const
{
    const ClipType type = clipType();
    // The unused media ahead of the clip: a source start of 3000 at rate 2 allows 1500 ms of
    // timeline. Bounds here are negative when the edge may move left, so the larger value is the
    // tighter one.
    const int64_t sourceBefore = sourceToTimeline(clipStartTime(), sourceRate());
    if (type == ClipType::Video)
        return -sourceBefore;
    // A still picture has no media to run out of, so its longest allowed length is the limit: at
    // 5000 ms the bound is -35,995,000.
    if (type == ClipType::Image)
        return duration() - kMaxImageClipDuration;
    if (!isSourceBound() && !isFreeLength())
        return 0;
    const std::shared_ptr<CommonClip> previous = CommonTimeline::defaultCommonTimeline().previousClipByClip(this);
    // The gap to the previous clip as a negative number: if that one starts at 1000 and lasts
    // 2000, and this one starts at 3500, the result is -500.
    const int64_t afterPrevious = previous ? previous->position() + previous->duration() - position() : 0;
    if (isFreeLength())
        return previous ? afterPrevious : -position();
    // The left edge may pass neither the start of the media nor time 0. With 1500 ms of media
    // ahead, a position of 3500 and a gap of 500, this gives -1500 and the neighbour then tightens
    // it to -500.
    int64_t bound = std::max(-sourceBefore, -position());
    return previous ? std::max(bound, afterPrevious) : bound;
}

int64_t CommonClip::maxRightTrim() const
{
    const ClipType type = clipType();
    // The unused media behind the clip: an original length of 10000 with a source end of 8000 at
    // rate 2 leaves 1000 ms of timeline.
    const int64_t sourceLeft = sourceToTimeline(clipOrignDuration() - clipEndTime(), sourceRate());
    if (type == ClipType::Video)
        return sourceLeft;
    if (type == ClipType::Image)
        return kMaxImageClipDuration - duration();
    if (!isSourceBound() && !isFreeLength())
        return 0;
    const std::shared_ptr<CommonClip> next = CommonTimeline::defaultCommonTimeline().nextClipByClip(this);
    if (!next)
        return sourceLeft;
    // The free room up to the next clip: if this one starts at 1000 and lasts 4000, and the next
    // starts at 6000, the room is 1000.
    const int64_t beforeNext = next->position() - position() - duration();
    return isFreeLength() ? beforeNext : std::min(sourceLeft, beforeNext);
}

ClipTimes CommonClip::clipTimes() const
{
    IClip* clip = clipPointerValue();
    // The source start is read straight from the engine, since clipStartTime() answers 0 for clips
    // of free length. An undo thus puts back the engine's own value.
    return {readTime(clip, &IClip::GetSourceStart), readTime(clip, &IClip::GetSourceEnd), position()};
}

void CommonClip::setClipTimes(ClipTimes times)
{
    undoableSet(&CommonClip::setClipTimes, clipTimes(), times, [&] {
        if (IClip* clip = clipPointerValue()) {
            clip->SetSourceStart(times.sourceStart);
            clip->SetSourceEnd(times.sourceEnd);
        }
        // Goes through the virtual setPosition(), so a subclass can move what belongs to the clip,
        // and the layout that follows sees the new place.
        setPosition(times.position);
        CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
    });
}

ClipTimes CommonClip::leftTrimmedTimes(int64_t delta) const
{
    ClipTimes times = clipTimes();
    if (isSourceBound()) {
        // The upper bound is applied last and wins if the two cross, so the clip keeps its
        // shortest length.
        delta = std::min(std::max(delta, minLeftTrim()), maxLeftTrim());
        const double rate = sourceRate();
        // The delta is timeline time and the source moves by delta times rate: at rate 2 a delta
        // of 500 takes the start from 1000 to 2000. The clamp catches what rounding may add at
        // either end.
        times.sourceStart = std::clamp(times.sourceStart + timelineToSource(delta, rate), int64_t(0),
                                       times.sourceEnd - timelineToSource(kMinClipDuration, rate));
    } else if (isFreeLength()) {
        delta = std::max(std::min(delta, maxLeftTrim()), minLeftTrim());
        // Free-length clips are shortened through the source end, with the start left alone: a
        // clip of 5000 ms trimmed by 1000 gets the end 4000.
        times.sourceEnd = duration() - delta;
    } else {
        return times;
    }
    // The start moves by the bounded delta, not the one asked for, so the right edge stays in
    // place, apart from rounding, until the track is laid again.
    times.position = position() + delta;
    return times;
}

ClipTimes CommonClip::rightTrimmedTimes(int64_t delta) const
{
    ClipTimes times = clipTimes();
    if (!isSourceBound() && !isFreeLength())
        return times;
    delta = std::min(std::max(delta, minRightTrim()), maxRightTrim());
    const double rate = sourceRate();
    // At rate 2 a delta of -500 takes the end from 5000 to 4000, and the floor is the source start
    // plus 80. Clips of free length have rate 1, so the same formula serves them.
    times.sourceEnd = std::max(times.sourceEnd + timelineToSource(delta, rate),
                               times.sourceStart + timelineToSource(kMinClipDuration, rate));
    return times;
}

bool CommonClip::leftTrimTime(int64_t delta)
{
    const ClipTimes times = leftTrimmedTimes(delta);
    // The bounded times are compared with the current ones, so a trim stopped at its bound answers
    // false. AudioClip relies on that answer to leave its fades alone.
    if (times == clipTimes())
        return false;
    setClipTimes(times);
    return true;
}

bool CommonClip::rightTrimTime(int64_t delta)
{
    const ClipTimes times = rightTrimmedTimes(delta);
    if (times == clipTimes())
        return false;
    setClipTimes(times);
    return true;
}

void CommonClip::registerUndo(std::function<void()> undo)
{
    registerProjectUndo(std::move(undo), this);
}
