// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IVideoEffect = {0x559fe7dd, 0x9c69, 0x46c4, {0x9e, 0xef, 0x26, 0xb8, 0x8b, 0xeb, 0x77, 0xe3}};

// The colour and sharpness of a picture stream, in the clip editors' scales. 0 (the default)
// leaves each as it is.
class IVideoEffect : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IVideoEffect; }

    // -100 to 100; NLE_INVALID_ARG otherwise.
    virtual int32_t SetBrightness(int32_t value) = 0;
    virtual int32_t GetBrightness() = 0;
    // -100 to 100.
    virtual int32_t SetContrast(int32_t value) = 0;
    virtual int32_t GetContrast() = 0;
    // -100 (grey) to 100.
    virtual int32_t SetSaturation(int32_t value) = 0;
    virtual int32_t GetSaturation() = 0;
    // Degrees, -180 to 180.
    virtual int32_t SetHue(int32_t degrees) = 0;
    virtual int32_t GetHue() = 0;
    // -100 (soft) to 100 (sharp).
    virtual int32_t SetSharpness(int32_t value) = 0;
    virtual int32_t GetSharpness() = 0;

protected:
    ~IVideoEffect() = default;
};
