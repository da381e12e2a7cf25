// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IMediaInfoList = {
    0x56557cfe, 0x8d17, 0x49a0, {0xbe, 0x82, 0x76, 0x15, 0x32, 0x24, 0x6c, 0xb6}};

// A list in media information: programs (IMediaProgramInfo) or streams (IStreamInfo).
class IMediaInfoList : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IMediaInfoList; }

    virtual int32_t GetCount(int32_t* count) = 0;
    virtual int32_t GetItem(int32_t index, IUnknown** item) = 0;

protected:
    ~IMediaInfoList() = default;
};
