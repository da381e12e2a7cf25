// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IMediaStream;
class ITrackGroup;

inline constexpr GUID IID_IProgram = {0xa3c0fdab, 0x8c1d, 0x4a7b, {0xaf, 0x87, 0x13, 0xaa, 0x16, 0xd6, 0x02, 0xd9}};

// The project: a video and an audio track group, the whole-timeline streams, the render size
// and integer properties by name. Its serialise interface (ISerialize) saves and loads it.
class IProgram : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IProgram; }

    virtual int32_t GetVideoTrackGroup(ITrackGroup** group) = 0;
    virtual int32_t GetAudioTrackGroup(ITrackGroup** group) = 0;
    // Streams of the whole timeline; their length follows the tracks' clips.
    virtual int32_t GetVideoStream(IMediaStream** stream) = 0;
    virtual int32_t GetAudioStream(IMediaStream** stream) = 0;
    // The frame size the timeline streams render at.
    virtual int32_t SetRenderSize(int32_t width, int32_t height) = 0;
    virtual int32_t SetIntProperty(const wchar_t* name, int32_t value) = 0;
    // NLE_NOT_FOUND and 0 for a property that was never set.
    virtual int32_t GetIntProperty(const wchar_t* name, int32_t* value) = 0;

protected:
    ~IProgram() = default;
};
