// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/StreamInfo.h"

#include <algorithm>
#include <limits>

namespace engine {

// Builds stream descriptions through two factories that share this constructor, which turns
// milliseconds into seconds; each factory then fills only the format its getter will expose.
StreamInfo::StreamInfo(bool isVideo, int64_t duration)
    : _isVideo(isVideo), _seconds(static_cast<double>(duration) / 1000.0)
{
}

ComPtr<StreamInfo> StreamInfo::forVideo(int64_t duration, QSize size)
{
    auto info = ComPtr<StreamInfo>::adopt(new StreamInfo(true, duration));
    constexpr int64_t kFrameLength = 40;
    info->_video.width = size.width();
    info->_video.height = size.height();
    info->_video.frameRate = kFrameRate;
    // Rounds up so a partial last frame counts: 40 ms gives 1 frame, 41 ms gives 2, and 0 gives 0.
    // The cap is applied in 64 bits, before the narrowing cast.
    info->_video.frameCount = static_cast<int32_t>(
        std::min<int64_t>((duration + kFrameLength - 1) / kFrameLength, std::numeric_limits<int32_t>::max()));
    return info;
}

ComPtr<StreamInfo> StreamInfo::forAudio(int64_t duration)
{
    auto info = ComPtr<StreamInfo>::adopt(new StreamInfo(false, duration));
    info->_audio.sampleRate = kSampleRate;
    info->_audio.channels = kChannels;
    info->_audio.bitsPerSample = 16;
    info->_audio.duration = info->_seconds;
    return info;
}

}  // namespace engine
