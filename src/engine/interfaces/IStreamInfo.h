// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <cstddef>

struct NLEVideoFormat {
    int32_t width;  // pixels as the picture is shown (a picture stored turned counts turned)
    int32_t height;
    double frameRate;
    int32_t frameCount;
    int32_t aspectX;  // display aspect ratio, 0:0 when unknown
    int32_t aspectY;
};
static_assert(offsetof(NLEVideoFormat, frameCount) == 16 && offsetof(NLEVideoFormat, aspectX) == 20);

struct NLEAudioFormat {
    int32_t sampleRate;
    int32_t channels;
    int32_t bitsPerSample;
    int32_t reserved;
    double duration;  // seconds
};
static_assert(offsetof(NLEAudioFormat, duration) == 16);

inline constexpr GUID IID_IStreamInfo = {0x417b6961, 0x4111, 0x4b43, {0xa5, 0x1d, 0x74, 0x26, 0x32, 0xd3, 0x16, 0x59}};

// Description of one stream: kind, length and format. Media information lists hand out the
// same interface for the streams of a file.
class IStreamInfo : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IStreamInfo; }

    // Four-character code of the codec, lowest byte first; 0 when unknown.
    virtual uint32_t GetType() = 0;
    // Length in seconds.
    virtual double GetDuration() = 0;
    virtual int32_t GetBitrate() = 0;
    // The sound format, or nullptr for a picture stream.
    virtual const NLEAudioFormat* GetAudioFormat() = 0;
    // The picture format, or nullptr for a sound stream.
    virtual const NLEVideoFormat* GetVideoFormat() = 0;

protected:
    ~IStreamInfo() = default;
};
