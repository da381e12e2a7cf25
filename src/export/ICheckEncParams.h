// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"
#include "export/EncodeParam.h"
#include "player/ComponentFactory.h"

inline constexpr ClassId CLSID_CCheckEncParams = {
    {0x4e7698b4, 0xd2fb, 0x40e1, {0xa7, 0x9b, 0x5c, 0xeb, 0x4a, 0x1a, 0x59, 0xda}}};
inline constexpr GUID IID_ICheckEncParams = {
    0x76d7b1cd, 0x9767, 0x4085, {0x9c, 0x31, 0x1e, 0x47, 0x06, 0xe8, 0x3f, 0x56}};

// The parameter checker: makes an encoding block one that FFmpeg's encoders accept.
class ICheckEncParams : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ICheckEncParams; }

    // Corrects the block in place: a frame rate and a size the video encoder takes (even
    // sizes for 4:2:0 pictures, the sizes and rates of encoders that take only a few, a
    // player's largest picture), a sample rate and a channel count from the audio encoder's
    // and the container's lists, and bit rates within the encoders' ranges. NLE_NOT_FOUND,
    // leaving the block as it was, when the codec table lacks one of its codes;
    // NLE_INVALID_ARG for a null block.
    virtual int32_t CheckParam(EncodeParam* param) = 0;

protected:
    ~ICheckEncParams() = default;
};
