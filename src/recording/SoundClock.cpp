// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/SoundClock.h"

#include "recording/DeviceClock.h"

#include <cstdlib>

namespace recording {

// Dates pieces of sound and passes them on in order. A stamped piece uses its stamp and first
// releases the held pieces. An unstamped one starts where the previous piece ended, or is held as
// a clone until a stamp or enough sound has come. Everything handed on goes through handOn, which
// records the end time the next piece follows.
int64_t SoundClock::lengthUs(const AVFrame& sound)
{
    return sound.sample_rate > 0 ? av_rescale(sound.nb_samples, 1'000'000, sound.sample_rate) : 0;
}

void SoundClock::take(const AVFrame& sound, std::optional<int64_t> stampUs, int64_t arrivalUs, const Deliver& deliver)
{
    if (stampUs) {
        _stamped = true;
        // With 30,000 us waiting and a stamp of 1,000,000, the first waiting piece is dated
        // 970,000, so the last one ends where this piece begins.
        deliverWaiting(*stampUs - _waitingUs, deliver);
        return handOn(sound, *stampUs, deliver);
    }
    if (_nextUs) {
        // Once a stamp has been seen, arrivals no longer correct the clock.
        const bool strayed = !_stamped && std::abs(*_nextUs - arrivalUs) > DeviceClock::kMaxStrayUs;
        return handOn(sound, strayed ? arrivalUs : *_nextUs, deliver);
    }
    engine::FFmpegFrame copy(av_frame_clone(&sound));
    if (!copy)
        return;
    _waitingUs += lengthUs(sound);
    _waiting.push_back({std::move(copy), arrivalUs});
    if (_waitingUs >= kMaxWaitUs) {
        // No stamp came: the waiting sound ends where the newest piece arrived.
        deliverWaiting(arrivalUs + lengthUs(sound) - _waitingUs, deliver);
    }
}

void SoundClock::deliverWaiting(int64_t firstUs, const Deliver& deliver)
{
    int64_t clockUs = firstUs;
    for (const Waiting& piece : _waiting) {
        handOn(*piece.sound, clockUs, deliver);
        clockUs += lengthUs(*piece.sound);
    }
    _waiting.clear();
    _waitingUs = 0;
}

void SoundClock::handOn(const AVFrame& sound, int64_t clockUs, const Deliver& deliver)
{
    deliver(sound, clockUs);
    _nextUs = clockUs + lengthUs(sound);
}

}  // namespace recording
