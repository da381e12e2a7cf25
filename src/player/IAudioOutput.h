// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IMediaStream;

inline constexpr GUID IID_IAudioOutput = {0x215b4cf5, 0x155f, 0x4ca0, {0xac, 0x69, 0x8b, 0x06, 0x99, 0x72, 0x7a, 0x76}};

// What an audio effect gives out: its input as processed by the effect.
class IAudioOutput : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IAudioOutput; }

    // The output stream with one reference for the caller; null while there is no input.
    virtual int32_t GetOutput(IMediaStream** stream) = 0;

protected:
    ~IAudioOutput() = default;
};
