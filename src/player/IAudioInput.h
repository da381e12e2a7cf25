// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

class IMediaStream;

inline constexpr GUID IID_IAudioInput = {0x989af5ba, 0x1e58, 0x42f7, {0x9b, 0x68, 0x2f, 0x3e, 0x30, 0xe4, 0x35, 0xc7}};

// Where a sound stream goes in: an audio effect, or the media player's sound.
class IAudioInput : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IAudioInput; }

    // Takes `stream` (a reference of its own) in place of the current input; null detaches.
    virtual int32_t SetInput(IMediaStream* stream) = 0;

protected:
    ~IAudioInput() = default;
};
