#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "player/EffectStream.h"

#include <memory>
#include <mutex>

namespace playback {

// The input and output of an effect component: `Setting` is the effect's own interface,
// `Input` and `Output` the audio or video pair. Giving an input makes a new output stream
// that carries the component's settings; a null input leaves no output.
template <class Setting, class Input, class Output>
class EffectComponent : public engine::ComBase<Setting, Input, Output> {
public:
    int32_t SetInput(IMediaStream* stream) override
    {
        ComPtr<EffectStream> output;
        if (stream)
            output = makeCom<EffectStream>(ComPtr<IMediaStream>(stream), _settings);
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
    const std::shared_ptr<EffectSettings> _settings = std::make_shared<EffectSettings>();

private:
    std::mutex _mutex;
    ComPtr<EffectStream> _output;
};

}  // namespace playback
