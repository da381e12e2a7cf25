// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMediaProgramInfo.h"
#include "engine/media/MediaInfoList.h"

namespace engine {

// One program of a media file: its picture and sound streams.
class MediaProgramInfo final : public ComBase<IMediaProgramInfo> {
public:
    MediaProgramInfo(ComPtr<MediaInfoList> video, ComPtr<MediaInfoList> audio)
        : _video(std::move(video)), _audio(std::move(audio))
    {
    }

    int32_t GetVideoStreams(IMediaInfoList** streams) override { return handOut(_video, streams); }
    int32_t GetAudioStreams(IMediaInfoList** streams) override { return handOut(_audio, streams); }

private:
    const ComPtr<MediaInfoList> _video;
    const ComPtr<MediaInfoList> _audio;
};

}  // namespace engine
