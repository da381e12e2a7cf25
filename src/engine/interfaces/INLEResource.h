// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IMediaInfo;
class IMediaStream;
class IThumbnail;

// Engine resource kinds.
enum NLEResourceKind : int32_t {
    NLE_RESOURCE_VIDEO = 0,
    NLE_RESOURCE_AUDIO = 1,
    NLE_RESOURCE_IMAGE = 2,
    NLE_RESOURCE_TRANSITION = 3,
    NLE_RESOURCE_TITLE = 4,
    NLE_RESOURCE_EFFECT = 5,
    NLE_RESOURCE_MOTION = 6,
    NLE_RESOURCE_MASK = 7,
    NLE_RESOURCE_PIP_OBJECT = 8,
    NLE_RESOURCE_PIP_IMAGE_OBJECT = 9,
};

inline constexpr GUID IID_INLEResource = {0xc73656df, 0x9005, 0x40a1, {0xa6, 0xdb, 0x4e, 0x6e, 0x30, 0xdc, 0x5d, 0xfb}};

// One library resource: an imported media file or a built-in item. Wide strings handed out
// stay valid while the resource lives and the value is not changed.
class INLEResource : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_INLEResource; }

    virtual int32_t SetName(const wchar_t* name) = 0;
    virtual int32_t GetName(const wchar_t** name) = 0;
    virtual int32_t GetKind(int32_t* kind) = 0;
    virtual int32_t GetThumbnail(IThumbnail** thumbnail) = 0;
    // The resource's picture and sound streams; either may come back null.
    virtual int32_t GetStreams(IMediaStream** video, IMediaStream** audio) = 0;
    virtual int32_t GetMediaInfo(IMediaInfo** info) = 0;
    virtual int32_t GetFilePath(const wchar_t** path) = 0;
    // The identifier of a library item; for a file the library provides (a picture-in-picture
    // object, an intro's background), its path below the library folder; empty for the
    // user's own media files.
    virtual int32_t GetIdentifier(const wchar_t** identifier) = 0;

protected:
    ~INLEResource() = default;
};
