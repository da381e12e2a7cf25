// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/SoundVoice.h"

#include "player/SoundOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace playback {

namespace {

// How far the output may stand off the clock before it leaves sound out or waits: a few of
// the device's fills, so that a device that asks for several at once (a sound server filling
// its buffer) still plays the sound whole.
constexpr int64_t kToleratedSamples = SoundOutput::kRate * 60 / 1000;

// The most sound a voice holds: a run reads its frames a fraction of a second ahead, and
// without a device (or while it takes nothing) the sound that is past goes.
constexpr int64_t kHeldSamples = SoundOutput::kRate;

int16_t mixed(int16_t a, int16_t b)
{
    return int16_t(std::clamp(int(a) + int(b), int(std::numeric_limits<int16_t>::min()),
                              int(std::numeric_limits<int16_t>::max())));
}

}  // namespace

SoundVoice::SoundVoice(std::shared_ptr<const PlayClock> clock) : _clock(std::move(clock)) {}

SoundVoice::~SoundVoice()
{
    if (_converter)
        SDL_FreeAudioStream(_converter);
}

void SoundVoice::push(int64_t position, const int16_t* samples, int frames, int rate, int channels)
{
    if (!samples || frames <= 0 || rate <= 0 || channels <= 0)
        return;
    std::lock_guard guard(_mutex);
    if (!_converter || rate != _inputRate || channels != _inputChannels) {
        if (_converter)
            SDL_FreeAudioStream(_converter);
        _converter = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channels), rate, AUDIO_S16SYS,
                                        Uint8(SoundOutput::kChannels), SoundOutput::kRate);
        _inputRate = rate;
        _inputChannels = channels;
    }
    if (!_converter)
        return;
    if (_firstPosition < 0)
        _firstPosition = position;
    SDL_AudioStreamPut(_converter, samples, frames * channels * int(sizeof(int16_t)));
    std::vector<int16_t> converted(size_t(SDL_AudioStreamAvailable(_converter)) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(_converter, converted.data(), int(converted.size() * sizeof(int16_t)));
    if (got > 0)
        _samples.insert(_samples.end(), converted.begin(), converted.begin() + got / int(sizeof(int16_t)));
    dropBefore(_firstSample + int64_t(_samples.size()) / SoundOutput::kChannels - kHeldSamples);
}

void SoundVoice::mixInto(int16_t* out, int frames, PlayClock::Clock::time_point moment)
{
    std::lock_guard guard(_mutex);
    if (_firstPosition < 0 || !_clock->started())
        return;
    const int64_t due = dueSampleAt(moment);
    if (!_playing || std::abs(_next - due) > kToleratedSamples) {
        _next = due;
        _playing = true;
    }
    dropBefore(_next);
    const int64_t from = _next - _firstSample;  // negative where sound is missing (cleared)
    const int64_t held = int64_t(_samples.size()) / SoundOutput::kChannels;
    for (int64_t frame = std::max<int64_t>(0, -from); frame < frames && from + frame < held; ++frame) {
        for (int channel = 0; channel < SoundOutput::kChannels; ++channel) {
            int16_t& sample = out[frame * SoundOutput::kChannels + channel];
            sample = mixed(sample, _samples[size_t((from + frame) * SoundOutput::kChannels + channel)]);
        }
    }
    _next += frames;
    dropBefore(_next);
}

int64_t SoundVoice::dueSampleAt(PlayClock::Clock::time_point moment) const
{
    const double frames = _clock->positionAt(moment) - double(_firstPosition);
    return std::llround(frames * SoundOutput::kRate / _clock->framesPerSecond());
}

void SoundVoice::dropBefore(int64_t sample)
{
    const int64_t drop =
        std::clamp<int64_t>(sample - _firstSample, 0, int64_t(_samples.size()) / SoundOutput::kChannels);
    _samples.erase(_samples.begin(), _samples.begin() + drop * SoundOutput::kChannels);
    _firstSample += drop;
}

}  // namespace playback
