// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IMediaInfoList;

inline constexpr GUID IID_IMediaInfo = {0x723c7f87, 0x98e1, 0x44a2, {0xa9, 0xf4, 0x61, 0x2e, 0x23, 0x2b, 0x50, 0xf5}};

// What probing a media file found (a resource's media information): its programs, each with
// picture and sound streams.
class IMediaInfo : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IMediaInfo; }

    // Four-character code of the container, lowest byte first.
    virtual uint32_t GetFileType() = 0;
    // Length in seconds.
    virtual double GetDuration() = 0;
    virtual int32_t GetBitrate() = 0;
    // A list of IMediaProgramInfo.
    virtual int32_t GetPrograms(IMediaInfoList** programs) = 0;

protected:
    ~IMediaInfo() = default;
};
