// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/MediaResource.h"

#include "engine/program/EngineLimits.h"
#include "engine/program/MediaStream.h"
#include "engine/media/Thumbnail.h"
#include "engine/com/WideString.h"

#include <algorithm>

namespace engine {

// Answers queries about a resource from the values given at construction. Kind, path, identifier
// and length are fixed from then on, the length held within 0 and kMaxTime, so -5 becomes 0; the
// name and the thumbnail can change and share a mutex. Text getters lend pointers into the
// object's own strings, while streams and thumbnails are new objects made for each request.
MediaResource::MediaResource(const Description& description)
    : _kind(description.kind), _path(getWCharString(description.path)),
      _identifier(getWCharString(description.identifier)),
      _duration(std::clamp<int64_t>(description.duration, 0, kMaxTime)), _name(getWCharString(description.name))
{
}

void MediaResource::setThumbnail(const QImage& image)
{
    std::lock_guard guard(_mutex);
    _thumbnail = image;
}

int32_t MediaResource::SetName(const wchar_t* name)
{
    if (!name)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    _name = name;
    return NLE_OK;
}

int32_t MediaResource::GetName(const wchar_t** name)
{
    if (!name)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    *name = _name.c_str();
    return NLE_OK;
}

int32_t MediaResource::GetKind(int32_t* kind)
{
    // Needs no lock, as the kind is const; the same goes for the path and the identifier.
    if (!kind)
        return NLE_INVALID_ARG;
    *kind = _kind;
    return NLE_OK;
}

int32_t MediaResource::GetThumbnail(IThumbnail** thumbnail)
{
    std::lock_guard guard(_mutex);
    // A resource without a picture answers NLE_FAIL, clearing the caller's pointer if there is
    // one.
    if (_thumbnail.isNull()) {
        if (thumbnail)
            *thumbnail = nullptr;
        return NLE_FAIL;
    }
    return handOut(makeCom<Thumbnail>(_thumbnail), thumbnail);
}

int32_t MediaResource::GetStreams(IMediaStream** video, IMediaStream** audio)
{
    if (!video || !audio)
        return NLE_INVALID_ARG;
    // Each kind not named here, a motion for instance, gets two null streams and still NLE_OK.
    const bool hasPicture = _kind == NLE_RESOURCE_VIDEO || _kind == NLE_RESOURCE_IMAGE;
    const bool hasSound = _kind == NLE_RESOURCE_VIDEO || _kind == NLE_RESOURCE_AUDIO;
    // A counted pointer, so the resource stays alive while the streams are made from it.
    const ComPtr<INLEResource> self(this);
    *video = hasPicture ? MediaStream::forResource(self, StreamKind::Video, _duration).detach() : nullptr;
    *audio = hasSound ? MediaStream::forResource(self, StreamKind::Audio, _duration).detach() : nullptr;
    return NLE_OK;
}

int32_t MediaResource::GetMediaInfo(IMediaInfo** info)
{
    // Cleared although the call fails, so the caller is not left with an unset pointer.
    if (info)
        *info = nullptr;
    return NLE_NOT_IMPLEMENTED;
}

int32_t MediaResource::GetFilePath(const wchar_t** path)
{
    if (!path)
        return NLE_INVALID_ARG;
    *path = _path.c_str();
    return NLE_OK;
}

int32_t MediaResource::GetIdentifier(const wchar_t** identifier)
{
    if (!identifier)
        return NLE_INVALID_ARG;
    *identifier = _identifier.c_str();
    return NLE_OK;
}

}  // namespace engine
