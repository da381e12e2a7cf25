// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

inline constexpr GUID IID_IAudioProcess = {
    0xf499e1f6, 0x0475, 0x49d0, {0xbb, 0x30, 0xab, 0xd9, 0xe1, 0x49, 0x66, 0xfe}};

// The sound format conversion: the sample rate and channel count the stream comes out with.
// Until set, the stream keeps the engine's own format (48 kHz stereo).
class IAudioProcess : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IAudioProcess; }

    // Hertz, 8000 to 192000; NLE_INVALID_ARG otherwise.
    virtual int32_t SetSampleRate(int32_t rate) = 0;
    virtual int32_t GetSampleRate() = 0;
    // 1 (mono) or 2 (stereo); NLE_INVALID_ARG otherwise.
    virtual int32_t SetChannels(int32_t channels) = 0;
    virtual int32_t GetChannels() = 0;

protected:
    ~IAudioProcess() = default;
};
