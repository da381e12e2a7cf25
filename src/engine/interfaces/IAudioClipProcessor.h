// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IAudioClipProcessor = {
    0x35e41421, 0x357b, 0x494a, {0x8c, 0x5d, 0xb8, 0xe8, 0x3b, 0x5d, 0xfd, 0xd2}};

// Sound settings of an audio clip (QueryInterface on the clip). Fades are milliseconds.
class IAudioClipProcessor : public IUnknown {
public:
    // ComPtr::as passes this identifier to QueryInterface, and ComBase compares it to pick the
    // base to return.
    static constexpr const GUID& iid() { return IID_IAudioClipProcessor; }

    // Declaration order fixes the slots of the virtual table, so callers and implementations must
    // be built against the same order.
    virtual int32_t GetVolume(int32_t* volume) = 0;
    virtual int32_t SetVolume(int32_t volume) = 0;
    virtual int32_t SetFades(int32_t fadeIn, int32_t fadeOut) = 0;
    virtual int32_t GetFades(int32_t* fadeIn, int32_t* fadeOut) = 0;
    virtual int32_t SetSpeed(double factor) = 0;
    virtual int32_t GetSpeed(double* factor) = 0;
    virtual int32_t SetPitch(double semitones) = 0;
    virtual int32_t GetPitch(double* semitones) = 0;

protected:
    // Protected, so a holder cannot delete through this interface and ends its use with Release.
    ~IAudioClipProcessor() = default;
};
