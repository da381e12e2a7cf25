// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/AudioProcess.h"

#include "engine/render/FrameTime.h"

namespace playback {

namespace {
// Sets the sample rate and channel count of a format stage within fixed limits, both ends
// included. The stage takes the two together, so each setter passes the other value back
// unchanged.
constexpr int32_t kLowestRate = 8000;
constexpr int32_t kHighestRate = 192000;
}  // namespace

AudioProcess::AudioProcess()
{
    // Until a setter is called, the conversion gives the renderer's own format.
    _stage->setFormat(render::kSampleRate, render::kChannels);
}

int32_t AudioProcess::SetSampleRate(int32_t rate)
{
    if (rate < kLowestRate || rate > kHighestRate)
        return NLE_INVALID_ARG;
    _stage->setFormat(rate, _stage->channels());
    return NLE_OK;
}

int32_t AudioProcess::GetSampleRate()
{
    return _stage->sampleRate();
}

int32_t AudioProcess::SetChannels(int32_t channels)
{
    if (channels < 1 || channels > 2)
        return NLE_INVALID_ARG;
    _stage->setFormat(_stage->sampleRate(), channels);
    return NLE_OK;
}

int32_t AudioProcess::GetChannels()
{
    return _stage->channels();
}

}  // namespace playback
