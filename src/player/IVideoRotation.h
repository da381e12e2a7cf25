// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IVideoRotation = {
    0xe783bd4e, 0xbcf7, 0x4b99, {0x92, 0x7e, 0xd0, 0xdb, 0x54, 0x0a, 0x7d, 0x5b}};

// The turn and mirror of a picture stream, as a video clip's (the turned picture fits the
// frame with its shape kept).
class IVideoRotation : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoRotation; }

    // Bit 1 mirrors left to right, bit 2 top to bottom; NLE_INVALID_ARG for other bits.
    virtual int32_t SetFlipFlag(int32_t flags) = 0;
    virtual int32_t GetFlipFlag() = 0;
    // Degrees clockwise: 0, 90, 180 or 270; NLE_INVALID_ARG otherwise.
    virtual int32_t SetRotation(int32_t degrees) = 0;
    virtual int32_t GetRotation() = 0;

protected:
    ~IVideoRotation() = default;
};
