// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IVideoSlider = {0x0f33123d, 0xed42, 0x425a, {0x8d, 0xbb, 0x7b, 0x95, 0x08, 0xe0, 0xac, 0x33}};

// The frame-rate conversion of a picture stream.
class IVideoSlider : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoSlider; }

    // Frames per second. The engine renders on a grid of 25 frames per second only, so any
    // other rate answers NLE_NOT_IMPLEMENTED and leaves the rate as it was.
    virtual int32_t SetFrameRate(double rate) = 0;
    virtual double GetFrameRate() = 0;

protected:
    ~IVideoSlider() = default;
};
