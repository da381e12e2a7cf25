// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/PlayClock.h"

#include <SDL_audio.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace playback {

// One run's sound on the sound output (SoundOutput): the sound of its frames in order,
// converted to the output's format, played in step with the run's clock. The output asks it
// for the sound due at each moment: sound that came in time plays without a break; where the
// output stands more than a little off the clock (the device took no samples for a while,
// the frames came late), it leaves out what is past or plays silence until the clock reaches
// the sound, so that sound and pictures never drift apart.
class SoundVoice {
public:
    explicit SoundVoice(std::shared_ptr<const PlayClock> clock);
    ~SoundVoice();
    SoundVoice(const SoundVoice&) = delete;
    SoundVoice& operator=(const SoundVoice&) = delete;

    // The sound of frame `position`: `frames` interleaved 16-bit samples of `channels` at `rate`.
    // Frames come in order, one after another.
    void push(int64_t position, const int16_t* samples, int frames, int rate, int channels);
    // Adds the sound due from `moment` on to `out` (`frames` frames in the output's format).
    void mixInto(int16_t* out, int frames, PlayClock::Clock::time_point moment);

private:
    // The output's frame (at its rate) where the clock stands at `moment`, counted from the first
    // frame pushed.
    int64_t dueSampleAt(PlayClock::Clock::time_point moment) const;
    void dropBefore(int64_t sample);

    const std::shared_ptr<const PlayClock> _clock;
    std::mutex _mutex;
    SDL_AudioStream* _converter = nullptr;
    int _inputRate = 0;
    int _inputChannels = 0;
    int64_t _firstPosition = -1;   // the frame whose sound came first; -1: none yet
    std::deque<int16_t> _samples;  // interleaved, the output's format
    int64_t _firstSample = 0;      // the output frame `_samples` begins with
    int64_t _next = 0;             // the output frame played next
    bool _playing = false;
};

}  // namespace playback
