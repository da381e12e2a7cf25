#include "player/EffectStream.h"

namespace playback {

EffectStream::EffectStream(ComPtr<IMediaStream> input, std::shared_ptr<const EffectSettings> settings)
    : _input(std::move(input)), _settings(std::move(settings))
{
}

int32_t EffectStream::GetStreamInfo(IStreamInfo** info)
{
    return _input->GetStreamInfo(info);
}

int32_t EffectStream::SetPosition(int64_t position)
{
    return _input->SetPosition(position);
}

}  // namespace playback
