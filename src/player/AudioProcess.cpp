#include "player/AudioProcess.h"

#include "engine/render/FrameTime.h"

namespace playback {

namespace {
constexpr int32_t kLowestRate = 8000;
constexpr int32_t kHighestRate = 192000;
}  // namespace

AudioProcess::AudioProcess()
{
    _settings->sampleRate = render::kSampleRate;
    _settings->channels = render::kChannels;
}

int32_t AudioProcess::SetSampleRate(int32_t rate)
{
    if (rate < kLowestRate || rate > kHighestRate)
        return NLE_INVALID_ARG;
    _settings->sampleRate = rate;
    return NLE_OK;
}

int32_t AudioProcess::GetSampleRate()
{
    return _settings->sampleRate;
}

int32_t AudioProcess::SetChannels(int32_t channels)
{
    if (channels < 1 || channels > 2)
        return NLE_INVALID_ARG;
    _settings->channels = channels;
    return NLE_OK;
}

int32_t AudioProcess::GetChannels()
{
    return _settings->channels;
}

}  // namespace playback
