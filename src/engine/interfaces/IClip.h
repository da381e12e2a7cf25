// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/BitmapInfoHeader.h"
#include "engine/com/ComTypes.h"

class INLEResource;

inline constexpr GUID IID_IClip = {0x6d12cbc9, 0x2785, 0x4a8b, {0xbf, 0xe2, 0xc2, 0xed, 0x06, 0xee, 0x53, 0x88}};

// A clip: a stretch of a resource. Media clips (video, audio, picture-in-picture video) show
// source milliseconds [start, end) of their media; the other kinds have no source and their
// end is their length. The length on the timeline is (end - start) / speed. QueryInterface
// also gives the clip's own IMediaStream, a title clip's own caption (ICaptionResource: its
// titles, copied from its library caption when it is made) and, as they come, its processors.
class IClip : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IClip; }

    virtual int32_t GetKind(int32_t* kind) = 0;
    virtual int32_t SetSourceStart(int64_t start) = 0;
    virtual int32_t GetSourceStart(int64_t* start) = 0;
    virtual int32_t SetSourceEnd(int64_t end) = 0;
    virtual int32_t GetSourceEnd(int64_t* end) = 0;
    // The full length of the source media (ten hours for clips without a source).
    virtual int32_t GetOriginalDuration(int64_t* duration) = 0;
    // The length on the timeline, speed included.
    virtual int64_t GetDuration() = 0;
    virtual int32_t SetThumbnailSize(int32_t width, int32_t height) = 0;
    // The clip's thumbnail at the thumbnail size; the bitmap stays valid until the next call
    // or until the clip goes. Fails (both null) when the resource has no picture.
    virtual int32_t GetThumbnail(const BitmapInfoHeader** header, const uint8_t** bits) = 0;
    // A new clip with everything this one has (kind, resource, source range, speed, settings),
    // on no track.
    virtual int32_t Clone(IClip** clone) = 0;
    virtual int32_t GetResource(INLEResource** resource) = 0;
    // How far the clip's data has come: it moves with every change of its source range, speed
    // and settings (not with its place on a track).
    virtual int32_t GetContentRevision(uint64_t* revision) = 0;

protected:
    ~IClip() = default;
};
