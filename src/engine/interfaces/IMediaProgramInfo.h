// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IMediaInfoList;

inline constexpr GUID IID_IMediaProgramInfo = {
    0x3229a9c0, 0x8946, 0x49ff, {0xa3, 0xb7, 0xb3, 0xc0, 0x6e, 0xb4, 0x93, 0x2d}};

// One program of a media file: its lists of picture and sound streams (IStreamInfo items).
class IMediaProgramInfo : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IMediaProgramInfo; }

    virtual int32_t GetVideoStreams(IMediaInfoList** streams) = 0;
    virtual int32_t GetAudioStreams(IMediaInfoList** streams) = 0;

protected:
    ~IMediaProgramInfo() = default;
};
