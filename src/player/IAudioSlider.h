// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IAudioSlider = {0xe06614dc, 0x46dd, 0x4316, {0xb4, 0x97, 0x07, 0xbb, 0x00, 0xa8, 0x6e, 0xf4}};

// The speed of a sound stream: 2 plays it in half the time (and an octave higher, as a tape
// would), 0.5 in twice the time. 1 (the default) leaves it as it is.
class IAudioSlider : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IAudioSlider; }

    // kSlowest to kFastest; NLE_INVALID_ARG otherwise.
    virtual int32_t SetSpeed(double speed) = 0;
    virtual double GetSpeed() = 0;

    static constexpr double kSlowest = 0.25;
    static constexpr double kFastest = 4.0;

protected:
    ~IAudioSlider() = default;
};
