// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/MediaFileResource.h"

#include "engine/media/MediaFile.h"
#include "engine/media/MediaProbes.h"
#include "engine/media/MediaThumbnails.h"
#include "engine/program/MediaStream.h"
#include "engine/media/ProbedStreamInfo.h"
#include "engine/media/Thumbnail.h"
#include "engine/com/WideString.h"

#include <QFileInfo>

#include <cmath>

namespace engine {

// Turns a probed media file into a resource that answers for its name, path, kind, streams,
// information and thumbnail. The description comes either from a file opened here, which also
// gives the thumbnail at once, or from MediaProbes, in which case the resource starts with a null
// thumbnail and goes to MediaThumbnails for makeThumbnail() to fill in. What the probe found, the
// path, the identifier and the kind are fixed at construction and read without a lock. The name
// and the thumbnail may change later, so the methods take _mutex for them.
int32_t MediaFileResource::create(const QString& path, bool overlay, ComPtr<MediaFileResource>* resource,
                                  QString* error, ThumbnailTime thumbnail, const QString& identifier)
{
    if (!resource)
        return NLE_INVALID_ARG;
    // Cleared first, so that a failure below leaves the caller with null and not with an earlier
    // resource.
    resource->reset();
    // The file is opened for a thumbnail made now; otherwise its probe is enough.
    std::unique_ptr<MediaFile> file;
    MediaProbes::Probe probe;
    if (thumbnail == ThumbnailTime::Now) {
        file = MediaFile::open(path, &probe.result, &probe.error);
        // The probe just made is kept, so a later MediaProbes::of() for the unchanged file need
        // not open it again.
        if (file)
            MediaProbes::keep(path, *file);
    } else {
        probe = MediaProbes::of(path);
    }
    if (probe.result != NLE_OK) {
        if (error)
            *error = probe.error;
        return probe.result;
    }
    const MediaDescription& description = file ? file->description() : probe.description;
    int32_t kind = description.kind;
    if (overlay) {
        if (kind == NLE_RESOURCE_AUDIO) {
            if (error)
                *error = QStringLiteral("a sound file cannot be a picture-in-picture object");
            return NLE_FORMAT_ERROR;
        }
        // Sound has been refused above, so a picture becomes 9 and a video 8.
        kind = kind == NLE_RESOURCE_IMAGE ? NLE_RESOURCE_PIP_IMAGE_OBJECT : NLE_RESOURCE_PIP_OBJECT;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    *resource = ComPtr<MediaFileResource>::adopt(new MediaFileResource(
        absolute, identifier, kind, description, file ? file->thumbnail(kThumbnailBox) : QImage()));
    if (!file)
        MediaThumbnails::makeLater(*resource);
    return NLE_OK;
}

void MediaFileResource::makeThumbnail()
{
    int32_t result = NLE_OK;
    // Opening and decoding are done before the lock is taken, so callers asking for the name or
    // the thumbnail don't wait for them. If the file no longer opens, the image stays null and
    // GetThumbnail() answers NLE_FAIL.
    const std::unique_ptr<MediaFile> file = MediaFile::open(stringWithWCharString(_widePath.c_str()), &result, nullptr);
    const QImage thumbnail = file ? file->thumbnail(kThumbnailBox) : QImage();
    std::lock_guard guard(_mutex);
    _thumbnail = thumbnail;
}

MediaFileResource::MediaFileResource(const QString& path, const QString& identifier, int32_t kind,
                                     const MediaDescription& description, const QImage& thumbnail)
    : _widePath(getWCharString(path)), _identifier(getWCharString(identifier)), _kind(kind), _description(description),
      _info(makeCom<MediaInfo>(description)), _thumbnail(thumbnail)
{
    const QFileInfo info(path);
    const bool overlay = kind == NLE_RESOURCE_PIP_OBJECT || kind == NLE_RESOURCE_PIP_IMAGE_OBJECT;
    // An overlay's name loses its last suffix only: "clip.final.mp4" gives "clip.final", while a
    // media file keeps the full name.
    _name = getWCharString(overlay ? info.completeBaseName() : info.fileName());
}

bool MediaFileResource::offersInterface(const GUID& iid) const
{
    // Goes by the probed kind and not _kind, so a picture used as an overlay (kind 9) still
    // answers IImageFileResource.
    return !(iid == IID_IImageFileResource) || _description.kind == NLE_RESOURCE_IMAGE;
}

int32_t MediaFileResource::SetName(const wchar_t* name)
{
    if (!name)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    _name = name;
    return NLE_OK;
}

int32_t MediaFileResource::GetName(const wchar_t** name)
{
    if (!name)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    *name = _name.c_str();
    return NLE_OK;
}

int32_t MediaFileResource::GetKind(int32_t* kind)
{
    if (!kind)
        return NLE_INVALID_ARG;
    *kind = _kind;
    return NLE_OK;
}

int32_t MediaFileResource::GetThumbnail(IThumbnail** thumbnail)
{
    if (!thumbnail)
        return NLE_INVALID_ARG;
    *thumbnail = nullptr;
    std::lock_guard guard(_mutex);
    return _thumbnail.isNull() ? NLE_FAIL : handOut(makeCom<Thumbnail>(_thumbnail), thumbnail);
}

int32_t MediaFileResource::GetStreams(IMediaStream** video, IMediaStream** audio)
{
    if (!video || !audio)
        return NLE_INVALID_ARG;
    const ComPtr<INLEResource> self(this);
    const auto stream = [&](const std::vector<StreamDescription>& streams, StreamKind kind) {
        // A missing stream gives a null pointer while the call still answers NLE_OK, so callers
        // must test each pointer.
        if (streams.empty())
            return static_cast<IMediaStream*>(nullptr);
        const StreamDescription& first = streams.front();
        // Scaled by 1000 and rounded to the nearest whole number: 12.3456 becomes 12346, where a
        // plain cast would give 12345.
        const auto length = static_cast<int64_t>(std::llround(first.duration * 1000.0));
        return static_cast<IMediaStream*>(
            MediaStream::forResource(self, kind, length, makeCom<ProbedStreamInfo>(first)).detach());
    };
    *video = stream(_description.videoStreams, StreamKind::Video);
    *audio = stream(_description.audioStreams, StreamKind::Audio);
    return NLE_OK;
}

int32_t MediaFileResource::GetMediaInfo(IMediaInfo** info)
{
    return handOut(_info, info);
}

int32_t MediaFileResource::GetFilePath(const wchar_t** path)
{
    if (!path)
        return NLE_INVALID_ARG;
    *path = _widePath.c_str();
    return NLE_OK;
}

int32_t MediaFileResource::GetIdentifier(const wchar_t** identifier)
{
    if (!identifier)
        return NLE_INVALID_ARG;
    *identifier = _identifier.c_str();
    return NLE_OK;
}

int32_t MediaFileResource::GetImageSize(int32_t* width, int32_t* height)
{
    if (!width || !height)
        return NLE_INVALID_ARG;
    // front() needs at least one picture stream; offersInterface() offers this interface only when
    // the probed kind is a picture.
    const NLEVideoFormat& picture = _description.videoStreams.front().video;
    *width = picture.width;
    *height = picture.height;
    return NLE_OK;
}

}  // namespace engine
