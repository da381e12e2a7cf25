// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IStreamInfo;

inline constexpr GUID IID_IMediaStream = {0xb00d634d, 0x90e3, 0x4831, {0x95, 0x41, 0x95, 0x76, 0xe5, 0x39, 0xc9, 0x25}};

// A stream of pictures or sound: the whole timeline's, one clip's or one resource's. Players
// and the exporter read it; its description tells its length.
class IMediaStream : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IMediaStream; }

    virtual int32_t GetStreamInfo(IStreamInfo** info) = 0;
    // Where reading starts, in milliseconds from the stream's start.
    virtual int32_t SetPosition(int64_t position) = 0;

protected:
    ~IMediaStream() = default;
};
