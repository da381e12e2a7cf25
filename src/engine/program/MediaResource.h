// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/INLEResource.h"

#include <QImage>

#include <mutex>
#include <string>

namespace engine {

// A resource known only by what it is told: kind, name, file path, library identifier,
// length and an optional thumbnail. It stands in for a resource the resource library did not
// (or could not) re-create, and serves tests. The resource library's own resources replace
// it through the service's resolver.
class MediaResource final : public ComBase<INLEResource> {
public:
    struct Description {
        int32_t kind = NLE_RESOURCE_VIDEO;
        QString name;
        QString path;
        QString identifier;
        int64_t duration = 0;  // milliseconds; 0 when unknown
    };

    explicit MediaResource(const Description& description);

    void setThumbnail(const QImage& image);

    int32_t SetName(const wchar_t* name) override;
    int32_t GetName(const wchar_t** name) override;
    int32_t GetKind(int32_t* kind) override;
    int32_t GetThumbnail(IThumbnail** thumbnail) override;
    // Video files give a picture and a sound stream, audio files sound, images a picture.
    int32_t GetStreams(IMediaStream** video, IMediaStream** audio) override;
    int32_t GetMediaInfo(IMediaInfo** info) override;  // not known here
    int32_t GetFilePath(const wchar_t** path) override;
    int32_t GetIdentifier(const wchar_t** identifier) override;

private:
    const int32_t _kind;
    const std::wstring _path;
    const std::wstring _identifier;
    const int64_t _duration;
    std::mutex _mutex;  // guards the name and the thumbnail
    std::wstring _name;
    QImage _thumbnail;
};

}  // namespace engine
