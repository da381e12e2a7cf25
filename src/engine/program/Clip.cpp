// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/Clip.h"

#include "engine/program/AudioClipProcessor.h"
#include "engine/titles/ClipCaption.h"
#include "engine/program/ClipEffectValues.h"
#include "engine/program/ClipOverlay.h"
#include "engine/program/EngineContext.h"
#include "engine/program/EngineLimits.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/interfaces/IThumbnail.h"
#include "engine/program/ImageClipProcessor.h"
#include "engine/program/MediaStream.h"
#include "engine/program/SettingValue.h"
#include "engine/program/Track.h"
#include "engine/program/VideoClipProcessor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The longest clip without a source: ten hours.
constexpr int64_t kFreeLengthLimit = 36'000'000;
constexpr int64_t kDefaultTransitionLength = 4000;
constexpr int64_t kDefaultFreeLength = 5000;

// `milliseconds` rounded to a whole time the engine takes.
int64_t toTime(double milliseconds)
{
    // Clamped before rounding, as llround has no defined result for a value beyond int64_t. NaN
    // would pass the clamp, so callers keep it out.
    return std::llround(std::clamp(milliseconds, 0.0, static_cast<double>(kMaxTime)));
}

// The longer of the resource's streams, in milliseconds (0 when it has none).
int64_t mediaLength(INLEResource* resource)
{
    ComPtr<IMediaStream> video, audio;
    if (!resource || resource->GetStreams(video.put(), audio.put()) != NLE_OK)
        return 0;
    // Starting at 0 means that a stream with a negative duration does not count.
    double seconds = 0;
    for (const ComPtr<IMediaStream>& stream : {video, audio}) {
        ComPtr<IStreamInfo> info;
        if (stream && stream->GetStreamInfo(info.put()) == NLE_OK && info)
            seconds = std::max(seconds, info->GetDuration());
    }
    // Streams give seconds, the engine keeps milliseconds: 12.345 becomes 12345. An infinite
    // duration counts as unknown and gives 0, not kMaxTime.
    return std::isfinite(seconds) ? toTime(seconds * 1000.0) : 0;
}

// `image` scaled to fit `width` by `height`, centred on black.
QImage fitted(const QImage& image, int width, int height)
{
    QImage canvas(width, height, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    const QImage scaled = image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    // A 200 by 100 picture in a 100 by 100 canvas becomes 100 by 50 and is drawn at y 25, with
    // black above and below.
    painter.drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
    return canvas;
}

}  // namespace

Clip::Clip(std::shared_ptr<EngineContext> context, ClipData data) : _context(std::move(context)), _data(std::move(data))
{
}

// Media clips begin with the whole length of their resource, which is 0 if no stream can be read.
// The other kinds have no length of their own and begin with a default.
ComPtr<Clip> Clip::create(std::shared_ptr<EngineContext> context, int32_t kind, ComPtr<INLEResource> resource)
{
    ClipData data;
    data.kind = kind;
    if (isMediaKind(kind)) {
        data.originalDuration = mediaLength(resource.get());
        data.sourceEnd = data.originalDuration;
    } else {
        data.originalDuration = kFreeLengthLimit;
        data.sourceEnd = kind == NLE_CLIP_TRANSITION ? kDefaultTransitionLength : kDefaultFreeLength;
    }
    data.resource = std::move(resource);
    // Comes after the resource is stored, since `data` is all that the call is given.
    if (kind == NLE_CLIP_TITLE)
        ClipCaption::copyTitlesOfResource(data);
    return makeCom<Clip>(std::move(context), std::move(data));
}

bool Clip::isValidKind(int32_t kind)
{
    // Relies on the kinds being numbered without gaps from NLE_CLIP_VIDEO to NLE_CLIP_PIP_IMAGE.
    return kind >= NLE_CLIP_VIDEO && kind <= NLE_CLIP_PIP_IMAGE;
}

bool Clip::isPipKind(int32_t kind)
{
    return kind == NLE_CLIP_PIP_VIDEO || kind == NLE_CLIP_PIP_IMAGE;
}

bool Clip::isMediaKind(int32_t kind)
{
    // A picture-in-picture image is missing on purpose: like a plain image it has no duration to
    // measure.
    return kind == NLE_CLIP_VIDEO || kind == NLE_CLIP_AUDIO || kind == NLE_CLIP_PIP_VIDEO;
}

// Called with the context's mutex held, which guards the revision. The tracks are told under the
// same lock, so clipChanged must not wait for another thread that needs it.
void Clip::changed()
{
    ++_contentRevision;
    _context->changed();
    for (Track* track : _tracks)
        track->clipChanged(this);
}

void Clip::placedOn(Track* track)
{
    // A plain pointer, not a reference: a track has to be taken off before it is destroyed, or
    // changed() would still call it.
    _tracks.push_back(track);
}

void Clip::takenOff(Track* track)
{
    std::erase(_tracks, track);
}

// Returns a copy made under the lock, so callers see fields that belong together and can read them
// without holding it. Later changes do not reach the copy.
ClipData Clip::data() const
{
    std::lock_guard guard(_context->mutex());
    return _data;
}

int64_t Clip::duration() const
{
    std::lock_guard guard(_context->mutex());
    // An end before the start counts as length 0. From 1000 to 6000 at speed 2 the clip lasts
    // 2500.
    const double length = static_cast<double>(std::max<int64_t>(0, _data.sourceEnd - _data.sourceStart));
    return toTime(length / _data.speed);
}

bool Clip::setSpeed(double speed)
{
    // duration() divides by the speed, so zero, negative and non-finite values must never be
    // stored. Narrower limits are the caller's, as in AudioClipProcessor::SetSpeed.
    if (!std::isfinite(speed) || speed <= 0)
        return false;
    std::lock_guard guard(_context->mutex());
    _data.speed = speed;
    changed();
    return true;
}

QVariant Clip::setting(const QString& key) const
{
    std::lock_guard guard(_context->mutex());
    // A key that is not stored gives an invalid QVariant, not a default.
    return _data.settings.value(key);
}

bool Clip::setSetting(const QString& key, const QVariant& value)
{
    if (key.isEmpty() || !isStorableSetting(value))
        return false;
    std::lock_guard guard(_context->mutex());
    _data.settings.insert(key, value);
    changed();
    return true;
}

bool Clip::setSetting(const QString& key, const QVariant& value, const QVariant& neutral)
{
    // The neutral value is shown by the key's absence, so a setting put back to neutral leaves
    // nothing behind. Removing a key that was not there is success too.
    if (value != neutral)
        return setSetting(key, value);
    removeSetting(key);
    return true;
}

void Clip::removeSetting(const QString& key)
{
    std::lock_guard guard(_context->mutex());
    // Only a key that was really stored counts as a change; otherwise the revision stays.
    if (_data.settings.remove(key) > 0)
        changed();
}

// Shared by the start and the end, which `field` chooses between. They are not compared with each
// other, so a caller may set them in either order; duration() gives 0 while the end lies before
// the start.
int32_t Clip::setTime(int64_t ClipData::*field, int64_t value)
{
    if (!isValidTime(value))
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    if (_data.*field == value)
        return NLE_OK;  // unchanged: readers have nothing to rebuild
    _data.*field = value;
    changed();
    return NLE_OK;
}

// Copies one field out under the lock. A null `out` is refused before the lock is taken.
template <class T>
int32_t Clip::read(T ClipData::*field, T* out) const
{
    if (!out)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    *out = _data.*field;
    return NLE_OK;
}

int32_t Clip::GetKind(int32_t* kind)
{
    return read(&ClipData::kind, kind);
}

int32_t Clip::SetSourceStart(int64_t start)
{
    return setTime(&ClipData::sourceStart, start);
}

int32_t Clip::GetSourceStart(int64_t* start)
{
    return read(&ClipData::sourceStart, start);
}

int32_t Clip::SetSourceEnd(int64_t end)
{
    return setTime(&ClipData::sourceEnd, end);
}

int32_t Clip::GetSourceEnd(int64_t* end)
{
    return read(&ClipData::sourceEnd, end);
}

int32_t Clip::GetOriginalDuration(int64_t* duration)
{
    return read(&ClipData::originalDuration, duration);
}

int64_t Clip::GetDuration()
{
    return duration();
}

int32_t Clip::SetThumbnailSize(int32_t width, int32_t height)
{
    if (!isValidThumbnailSize(width, height))
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    // The timeline asks for its size with every thumbnail it makes: the same size again is no
    // change (it would move the revision, and every graph would be built again).
    if (_data.thumbnailWidth == width && _data.thumbnailHeight == height)
        return NLE_OK;
    _data.thumbnailWidth = width;
    _data.thumbnailHeight = height;
    changed();
    return NLE_OK;
}

int32_t Clip::GetThumbnail(const BitmapInfoHeader** header, const uint8_t** bits)
{
    if (!header || !bits)
        return NLE_INVALID_ARG;
    // Works on a copy, so the resource is asked for its picture without the lock held.
    const ClipData now = data();
    // Kept until the method returns, as the header and bits fetched from it are used further down.
    ComPtr<IThumbnail> source;
    const BitmapInfoHeader* sourceHeader = nullptr;
    const uint8_t* sourceBits = nullptr;
    if (now.resource && now.resource->GetThumbnail(source.put()) == NLE_OK && source)
        source->GetBitmap(&sourceHeader, &sourceBits);
    // If any step above failed, the header is still null and the picture comes out null, so the
    // result codes need no further check.
    const QImage picture = Bitmap::toImage(sourceHeader, sourceBits, sourceHeader ? sourceHeader->sizeImage : 0);

    std::lock_guard guard(_context->mutex());
    // Kept in the clip because the caller gets pointers, not a copy. The next call replaces it, so
    // pointers from an earlier call must not be used after that.
    _thumbnail = picture.isNull() ? Bitmap() : Bitmap(fitted(picture, now.thumbnailWidth, now.thumbnailHeight));
    *header = _thumbnail.header();
    *bits = _thumbnail.bits();
    return _thumbnail.isNull() ? NLE_FAIL : NLE_OK;
}

int32_t Clip::Clone(IClip** clone)
{
    // The clone shares the context and the resource, but lies on no track and counts its own
    // revisions. Later changes to one do not show in the other.
    return handOut(makeCom<Clip>(_context, data()), clone);
}

bool Clip::replaceResource(INLEResource* old, ComPtr<INLEResource> resource)
{
    std::lock_guard guard(_context->mutex());
    // Compared under the lock, so a clip that has meanwhile been given another resource is left
    // alone.
    if (_data.resource.get() != old || !resource)
        return false;
    // Only the resource changes: times and settings stay, the revision does not move and the
    // tracks are not told.
    _data.resource = std::move(resource);
    return true;
}

// data() returns a copy with a reference of its own, and detach() passes that reference to the
// caller, who has to release it. Without a resource the output is null.
int32_t Clip::GetResource(INLEResource** resource)
{
    if (!resource)
        return NLE_INVALID_ARG;
    *resource = data().resource.detach();
    return *resource ? NLE_OK : NLE_NOT_FOUND;
}

int32_t Clip::GetContentRevision(uint64_t* revision)
{
    if (!revision)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_context->mutex());
    *revision = _contentRevision;
    return NLE_OK;
}

// Answers the interfaces that the clip offers through helper objects, depending on its kind. The
// pointer carries a reference for the caller; null means that this kind does not offer the
// interface.
void* Clip::queryTearOff(const GUID& iid)
{
    // Handed to the helpers, which keep the clip alive through it.
    const ComPtr<Clip> self(this);
    const int32_t kind = data().kind;
    // Cast to the interface before it becomes void*, as the interface's address may differ from
    // the object's. The casts below do the same.
    if (iid == IID_IMediaStream)
        return static_cast<IMediaStream*>(MediaStream::forClip(self).detach());
    if (iid == IID_IVideoClipProcessor
        && (kind == NLE_CLIP_VIDEO || kind == NLE_CLIP_IMAGE || kind == NLE_CLIP_PIP_VIDEO
            || kind == NLE_CLIP_PIP_IMAGE))
        return static_cast<IVideoClipProcessor*>(makeCom<VideoClipProcessor>(self).detach());
    if (iid == IID_IAudioClipProcessor && (kind == NLE_CLIP_AUDIO || kind == NLE_CLIP_PIP_VIDEO))
        return static_cast<IAudioClipProcessor*>(makeCom<AudioClipProcessor>(self).detach());
    if (iid == IID_IImageClipProcessor && kind == NLE_CLIP_IMAGE)
        return static_cast<IImageClipProcessor*>(makeCom<ImageClipProcessor>(self).detach());
    if (iid == IID_ISubPicResource && isPipKind(kind))
        return static_cast<ISubPicResource*>(makeCom<ClipOverlay>(self).detach());
    if (iid == IID_ICaptionResource && kind == NLE_CLIP_TITLE)
        return static_cast<ICaptionResource*>(makeCom<ClipCaption>(self).detach());
    if (iid == IID_IEffectResource && kind == NLE_CLIP_EFFECT) {
        // The kind alone is not enough: the resource must offer IEffectResource as well, or the
        // answer is null.
        if (ComPtr<IEffectResource> effect = data().resource.as<IEffectResource>())
            return static_cast<IEffectResource*>(makeCom<ClipEffectValues>(self, std::move(effect)).detach());
    }
    return nullptr;
}

}  // namespace engine
