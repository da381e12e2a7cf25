// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IImageFileResource.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/media/MediaDescription.h"
#include "engine/media/MediaInfo.h"

#include <QImage>
#include <QSize>

#include <mutex>
#include <string>

namespace engine {

// A media file made a resource: a video, sound or picture file of the media list, or a
// picture-in-picture object. Probed once (MediaProbes) and given its thumbnail when it is made
// (on the thread that imports it), or, for a project's media as the project opens, soon after
// (MediaThumbnails). Pictures also answer IImageFileResource.
class MediaFileResource final : public ComBase<INLEResource, IImageFileResource> {
public:
    // The size thumbnails are made to fit.
    static constexpr QSize kThumbnailBox{160, 120};
    // When a new resource's thumbnail is made: with it, or after it (MediaThumbnails), without
    // one meanwhile.
    enum class ThumbnailTime { Now, Later };

    // A resource for the file at `path`: a media file (kinds 0 to 2) or, with `overlay`, a
    // picture-in-picture object (8 for a video, 9 for a picture; sound files are refused).
    // `identifier` is the file's library path when the library provides it (LibraryPaths),
    // else empty. Answers NLE_OK, NLE_FILE_ERROR or NLE_FORMAT_ERROR with `error` saying why.
    static int32_t create(const QString& path, bool overlay, ComPtr<MediaFileResource>* resource, QString* error,
                          ThumbnailTime thumbnail = ThumbnailTime::Now, const QString& identifier = QString());

    // Makes the thumbnail of a resource made without it (ThumbnailTime::Later) from its file.
    void makeThumbnail();

    int32_t SetName(const wchar_t* name) override;
    int32_t GetName(const wchar_t** name) override;
    int32_t GetKind(int32_t* kind) override;
    int32_t GetThumbnail(IThumbnail** thumbnail) override;
    // A picture stream for videos, pictures and overlays; a sound stream when the file has sound.
    int32_t GetStreams(IMediaStream** video, IMediaStream** audio) override;
    int32_t GetMediaInfo(IMediaInfo** info) override;
    int32_t GetFilePath(const wchar_t** path) override;
    int32_t GetIdentifier(const wchar_t** identifier) override;

    int32_t GetImageSize(int32_t* width, int32_t* height) override;

protected:
    bool offersInterface(const GUID& iid) const override;

private:
    MediaFileResource(const QString& path, const QString& identifier, int32_t kind, const MediaDescription& description,
                      const QImage& thumbnail);

    const std::wstring _widePath;
    const std::wstring _identifier;
    const int32_t _kind;
    const MediaDescription _description;
    const ComPtr<MediaInfo> _info;
    std::mutex _mutex;  // guards the name and the thumbnail
    std::wstring _name;
    QImage _thumbnail;
};

}  // namespace engine
