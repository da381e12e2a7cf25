// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/EffectStream.h"

#include "engine/interfaces/IStreamInfo.h"
#include "engine/program/StreamInfo.h"

#include <cmath>

namespace playback {

// Passes calls through to the input stream and rewrites its description only where the stage
// changes the length.
EffectStream::EffectStream(ComPtr<IMediaStream> input, std::shared_ptr<const EffectStage> stage)
    : _input(std::move(input)), _stage(std::move(stage))
{
}

int32_t EffectStream::GetStreamInfo(IStreamInfo** info)
{
    ComPtr<IStreamInfo> described;
    const int32_t result = _input->GetStreamInfo(described.put());
    if (result != NLE_OK || !described)
        return result;
    // The description counts in seconds and the stage in milliseconds, so 2.5 becomes 2500.
    const auto length = static_cast<int64_t>(std::llround(described->GetDuration() * 1000.0));
    const int64_t after = _stage->lengthAfter(length);
    // With the length unchanged, the input's own description goes out whole; otherwise a new one
    // is made from the new length and, for pictures, the size.
    if (after == length)
        return handOut(described, info);
    const NLEVideoFormat* video = described->GetVideoFormat();
    return handOut(video ? engine::StreamInfo::forVideo(after, QSize(video->width, video->height))
                         : engine::StreamInfo::forAudio(after),
                   info);
}

int32_t EffectStream::SetPosition(int64_t position)
{
    return _input->SetPosition(position);
}

}  // namespace playback
