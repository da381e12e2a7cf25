// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/ClipOverlay.h"

#include "engine/media/Bitmap.h"
#include "engine/program/ChromaKey.h"
#include "engine/program/Clip.h"
#include "engine/program/ClipMotion.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/program/EngineContext.h"
#include "engine/interfaces/ILibraryResource.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/interfaces/IThumbnail.h"
#include "engine/media/Thumbnail.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A mask that hides nothing: the whole picture.
constexpr NLEMaskRecord kWholePicture{{0, 0}, 0.5f, 0.5f, 1.0f, 1.0f};

// The argument check shared by the getters of plain records. The stored value has already been
// read when the null pointer is refused.
template <class Record>
int32_t readInto(Record* out, const Record& value)
{
    if (!out)
        return NLE_INVALID_ARG;
    *out = value;
    return NLE_OK;
}

}  // namespace

// The overlay has no state but its reference to the clip, so the clip lives at least as long and
// several overlays of one clip agree.
ClipOverlay::ClipOverlay(ComPtr<Clip> clip) : _clip(std::move(clip)) {}

QVariant ClipOverlay::setting(const char* key) const
{
    return _clip->setting(QLatin1String(key));
}

// Uses the setSetting without a neutral value, so a look equal to the default is still stored;
// only SetMask and SetMotion with null remove a key.
int32_t ClipOverlay::store(const char* key, const QVariant& value)
{
    return _clip->setSetting(QLatin1String(key), value) ? NLE_OK : NLE_FAIL;
}

ComPtr<INLEResource> ClipOverlay::resolve(const ClipSettings::ResourceReference& reference) const
{
    return _clip->context()->resolve(reference.kind, reference.name, reference.path, reference.identifier);
}

// The size is that of the source's video format, before any crop or placement of the clip.
int32_t ClipOverlay::GetSourceSize(int32_t* width, int32_t* height)
{
    if (!width || !height)
        return NLE_INVALID_ARG;
    const ComPtr<INLEResource> resource = _clip->data().resource;
    ComPtr<IMediaStream> video, audio;
    ComPtr<IStreamInfo> info;
    // Each test guards the next call, so the order matters. A resource without a video stream ends
    // here.
    if (!resource || resource->GetStreams(video.put(), audio.put()) != NLE_OK || !video
        || video->GetStreamInfo(info.put()) != NLE_OK || !info)
        return NLE_NOT_FOUND;
    const NLEVideoFormat* format = info->GetVideoFormat();
    if (!format || format->width <= 0 || format->height <= 0)
        return NLE_NOT_FOUND;
    *width = format->width;
    *height = format->height;
    return NLE_OK;
}

int32_t ClipOverlay::SetChromaKey(NLEChromaKey key)
{
    return store(kPipChromaKeyKey, PipSettings::toSetting(key));
}

int32_t ClipOverlay::GetChromaKey(NLEChromaKey* key)
{
    return readInto(key, PipSettings::readChromaKey(setting(kPipChromaKeyKey)));
}

int32_t ClipOverlay::SetBorder(NLEOverlayBorder border)
{
    return store(kPipBorderKey, PipSettings::toSetting(border));
}

int32_t ClipOverlay::GetBorder(NLEOverlayBorder* border)
{
    return readInto(border, PipSettings::readBorder(setting(kPipBorderKey)));
}

int32_t ClipOverlay::SetShadow(NLEOverlayShadow shadow)
{
    return store(kPipShadowKey, PipSettings::toSetting(shadow));
}

int32_t ClipOverlay::GetShadow(NLEOverlayShadow* shadow)
{
    return readInto(shadow, PipSettings::readShadow(setting(kPipShadowKey)));
}

int32_t ClipOverlay::SetMask(INLEResource* mask)
{
    // With the key gone, GetMask and GetMaskRecord answer NLE_NOT_FOUND.
    if (!mask) {
        _clip->removeSetting(QLatin1String(kPipMaskKey));
        return NLE_OK;
    }
    // The clip keeps a description of the mask (kind, name, path, identifier) and no pointer to
    // it; GetMask looks the item up again from that.
    PipSettings::Mask made{ClipSettings::referenceOf(mask), QString(), kWholePicture};
    if (made.resource.kind != NLE_RESOURCE_MASK)
        return NLE_INVALID_ARG;
    // Without a library descriptor the resource's own file is the mask picture, placed over the
    // whole clip.
    made.image = made.resource.path;
    const ComPtr<INLEResource> held(mask);
    const ComPtr<ILibraryResource> item = held.as<ILibraryResource>();
    if (const std::shared_ptr<const ResourceDescriptor> descriptor = item ? item->GetDescriptor() : nullptr) {
        made.image = descriptor->mask.image;
        made.placement = descriptor->mask.placement;  // the item's default, never its current record
    }
    return store(kPipMaskKey, PipSettings::toSetting(made));
}

int32_t ClipOverlay::GetMask(INLEResource** mask)
{
    if (!mask)
        return NLE_INVALID_ARG;
    *mask = nullptr;
    const std::optional<PipSettings::Mask> current = PipSettings::readMask(setting(kPipMaskKey));
    if (!current)
        return NLE_NOT_FOUND;
    *mask = resolve(current->resource).detach();
    return NLE_OK;
}

// Copies the path out of the library motion, so later edits through ClipMotion stay within this
// clip. A failure on the way returns before anything is stored, and the former motion remains.
int32_t ClipOverlay::SetMotion(INLEResource* motion)
{
    if (!motion) {
        _clip->removeSetting(QLatin1String(kPipMotionKey));
        return NLE_OK;
    }
    const ComPtr<IMotion> path = ComPtr<INLEResource>(motion).as<IMotion>();
    int32_t points = 0;
    // Two key points are the least that enclose a segment.
    if (!path || path->GetKeyPointCount(&points) != NLE_OK || points < 2)
        return NLE_INVALID_ARG;
    // One segment fewer than key points: four points give three segments, read at indexes 0 to 2.
    std::vector<NLEMotionSegment> segments(static_cast<std::size_t>(points - 1));
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (path->GetSegment(static_cast<int32_t>(i), &segments[i]) != NLE_OK)
            return NLE_INVALID_ARG;
    }
    return SetMotionSegments(motion, segments.data(), static_cast<int32_t>(segments.size()));
}

// Stores a motion given segment by segment. With a null `from` no reference is kept, and
// GetMotionResource then answers NLE_NOT_FOUND.
int32_t ClipOverlay::SetMotionSegments(INLEResource* from, const NLEMotionSegment* segments, int32_t count)
{
    if (!segments || count < 1)
        return NLE_INVALID_ARG;
    PipSettings::Motion motion{{segments, segments + count}, std::nullopt};
    // One bad segment refuses the whole motion, so a partly valid path is never stored.
    if (!std::all_of(motion.segments.begin(), motion.segments.end(), PipSettings::isValidSegment))
        return NLE_INVALID_ARG;
    if (from) {
        motion.resource = ClipSettings::referenceOf(from);
        if (motion.resource->kind != NLE_RESOURCE_MOTION)
            return NLE_INVALID_ARG;
    }
    return store(kPipMotionKey, PipSettings::toSetting(motion));
}

int32_t ClipOverlay::GetMotion(IMotion** motion)
{
    // Succeeds for a clip without a stored motion too, since ClipMotion reads the setting only
    // when it is asked.
    return handOut(makeCom<ClipMotion>(_clip), motion);
}

// Shows the key on the resource's thumbnail, so no frame of the clip has to be decoded here.
int32_t ClipOverlay::GetChromaKeyPreview(IThumbnail** preview)
{
    if (!preview)
        return NLE_INVALID_ARG;
    *preview = nullptr;
    const ComPtr<INLEResource> resource = _clip->data().resource;
    ComPtr<IThumbnail> thumbnail;
    const BitmapInfoHeader* header = nullptr;
    const uint8_t* bits = nullptr;
    if (!resource || resource->GetThumbnail(thumbnail.put()) != NLE_OK || !thumbnail
        || thumbnail->GetBitmap(&header, &bits) != NLE_OK)
        return NLE_NOT_FOUND;
    // A missing header passes a size of 0; the null test below catches a picture that could not be
    // made. The conversion gives four bytes a pixel with room for alpha.
    QImage picture =
        Bitmap::toImage(header, bits, header ? header->sizeImage : 0).convertToFormat(QImage::Format_RGBA8888);
    if (picture.isNull())
        return NLE_NOT_FOUND;
    const NLEChromaKey key = PipSettings::readChromaKey(setting(kPipChromaKeyKey));
    if (key.enabled) {
        // The pixels are changed in place. bits() stands first because it detaches shared image
        // data, and the stride is then read from the detached picture.
        ChromaKey(key).apply({.bits = picture.bits(),
                              .width = picture.width(),
                              .height = picture.height(),
                              .stride = picture.bytesPerLine()});
        // Only the label of the format changes here, not the pixels. This relies on apply()
        // leaving colours already multiplied by their alpha; convertToFormat would multiply them a
        // second time.
        picture.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    return handOut(makeCom<Thumbnail>(picture), preview);
}

int32_t ClipOverlay::SetMaskRecord(NLEMaskRecord record)
{
    // Without the lock, a SetMask from another thread between the read and the store would be
    // undone by the old mask written back here.
    std::lock_guard guard(_clip->context()->mutex());  // read, change and write back as one
    std::optional<PipSettings::Mask> mask = PipSettings::readMask(setting(kPipMaskKey));
    if (!mask)
        return NLE_NOT_FOUND;
    // NaN and infinities are refused; a centre outside 0 to 1 passes this test.
    const bool finite = std::isfinite(record.centerX) && std::isfinite(record.centerY) && std::isfinite(record.width)
                        && std::isfinite(record.height);
    if (!finite)
        return NLE_INVALID_ARG;
    // Only the placement changes; the mask picture and the reference stay.
    mask->placement = record;
    return store(kPipMaskKey, PipSettings::toSetting(*mask));
}

int32_t ClipOverlay::GetMaskRecord(NLEMaskRecord* record)
{
    if (!record)
        return NLE_INVALID_ARG;
    const std::optional<PipSettings::Mask> mask = PipSettings::readMask(setting(kPipMaskKey));
    if (!mask)
        return NLE_NOT_FOUND;
    *record = mask->placement;
    return NLE_OK;
}

int32_t ClipOverlay::GetMotionResource(INLEResource** motion)
{
    if (!motion)
        return NLE_INVALID_ARG;
    *motion = nullptr;
    // The reference survives edits of single segments, so this names where the path came from,
    // even when the path no longer matches it.
    const PipSettings::Motion current = PipSettings::readMotion(setting(kPipMotionKey));
    if (!current.resource)
        return NLE_NOT_FOUND;
    *motion = resolve(*current.resource).detach();
    return NLE_OK;
}

}  // namespace engine
