// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "player/EffectStream.h"

#include <memory>
#include <mutex>

namespace playback {

// The input and output of an effect component whose values live in a `Stage`
// (an EffectStage): `Setting` is the effect's own interface, `Input` and `Output` the audio
// or video pair. Giving an input makes a new output stream that carries the stage; a null
// input leaves no output.
template <class Stage, class Setting, class Input, class Output>
class EffectComponent : public engine::ComBase<Setting, Input, Output> {
public:
    int32_t SetInput(IMediaStream* stream) override
    {
        ComPtr<EffectStream> output;
        if (stream)
            output = makeCom<EffectStream>(ComPtr<IMediaStream>(stream), _stage);
        std::lock_guard guard(_mutex);
        std::swap(_output, output);
        return NLE_OK;
    }

    int32_t GetOutput(IMediaStream** stream) override
    {
        std::lock_guard guard(_mutex);
        return handOut(_output, stream);
    }

protected:
    const std::shared_ptr<Stage> _stage = std::make_shared<Stage>();

private:
    std::mutex _mutex;
    ComPtr<EffectStream> _output;
};

}  // namespace playback
