// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IStreamInfo.h"

#include <QSize>

namespace engine {

// The description of an engine stream at the moment it was asked for.
class StreamInfo final : public ComBase<IStreamInfo> {
public:
    // Frames per second of every picture stream the engine makes (one frame is 40 ms).
    static constexpr double kFrameRate = 25.0;
    static constexpr int32_t kSampleRate = 48000;
    static constexpr int32_t kChannels = 2;

    static ComPtr<StreamInfo> forVideo(int64_t duration, QSize size);
    static ComPtr<StreamInfo> forAudio(int64_t duration);

    uint32_t GetType() override { return 0; }
    double GetDuration() override { return _seconds; }
    int32_t GetBitrate() override { return 0; }
    const NLEAudioFormat* GetAudioFormat() override { return _isVideo ? nullptr : &_audio; }
    const NLEVideoFormat* GetVideoFormat() override { return _isVideo ? &_video : nullptr; }

private:
    StreamInfo(bool isVideo, int64_t duration);

    const bool _isVideo;
    const double _seconds;
    NLEVideoFormat _video{};
    NLEAudioFormat _audio{};
};

}  // namespace engine
