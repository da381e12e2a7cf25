// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/media/MediaDescription.h"

namespace engine {

// The description of one stream of a media file, as probing found it.
class ProbedStreamInfo final : public ComBase<IStreamInfo> {
public:
    explicit ProbedStreamInfo(const StreamDescription& description) : _description(description) {}

    uint32_t GetType() override { return _description.type; }
    double GetDuration() override { return _description.duration; }
    int32_t GetBitrate() override { return _description.bitrate; }
    const NLEAudioFormat* GetAudioFormat() override { return _description.isVideo ? nullptr : &_description.audio; }
    const NLEVideoFormat* GetVideoFormat() override { return _description.isVideo ? &_description.video : nullptr; }

private:
    const StreamDescription _description;
};

}  // namespace engine
