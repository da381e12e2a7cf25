// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <vector>

inline constexpr GUID IID_IAudioSampleSource = {
    0x1f5ff793, 0x893c, 0x472e, {0x96, 0x7e, 0x5d, 0x34, 0xd3, 0x42, 0x3e, 0xd8}};

// The sound of a stream: signed 16-bit samples, interleaved stereo, 48 kHz (the format of
// StreamInfo), so one millisecond is 48 sample frames. Asked for with QueryInterface on an
// IMediaStream when a renderer is attached (see StreamRendering.h).
class IAudioSampleSource : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IAudioSampleSource; }

    // Replaces `samples` with the sound of [start, start + length) milliseconds, cut to the
    // stream's length (so it may come back shorter, or empty past the end).
    virtual int32_t GetSamples(int64_t start, int64_t length, std::vector<int16_t>* samples) = 0;

protected:
    ~IAudioSampleSource() = default;
};
