// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMediaStream.h"
#include "player/EffectStage.h"

#include <memory>

namespace playback {

// The output of an effect: its input seen through the effect. Its description is the input's
// (with the length the effect gives it) and its position the input's; the stage says what
// the effect does (EffectGraph builds it).
class EffectStream final : public engine::ComBase<IMediaStream> {
public:
    EffectStream(ComPtr<IMediaStream> input, std::shared_ptr<const EffectStage> stage);

    const ComPtr<IMediaStream>& input() const { return _input; }
    const std::shared_ptr<const EffectStage>& stage() const { return _stage; }

    int32_t GetStreamInfo(IStreamInfo** info) override;
    int32_t SetPosition(int64_t position) override;

private:
    const ComPtr<IMediaStream> _input;
    const std::shared_ptr<const EffectStage> _stage;
};

}  // namespace playback
