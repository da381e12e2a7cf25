// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayClock.h"

namespace playback {

// Converts between frame positions and moments by one stored pair, the first position and the
// moment it is due. A frame rate that is not above zero becomes 25.
PlayClock::PlayClock(double framesPerSecond) : _framesPerSecond(framesPerSecond > 0 ? framesPerSecond : 25.0) {}

void PlayClock::start(int64_t position)
{
    _firstPosition = position;
    _firstDue = Clock::now().time_since_epoch().count();
    // Set last, so a thread that sees the clock started also sees the pair stored before it.
    _started = true;
}

void PlayClock::startAt(const Anchor& anchor)
{
    _firstPosition = anchor.position;
    _firstDue = anchor.moment.time_since_epoch().count();
    _keepsTime = true;
    _started = true;
}

PlayClock::Clock::time_point PlayClock::due(int64_t position) const
{
    // Starting from position 10 at 25 frames per second, frame 35 is due 25 / 25 = 1 second after
    // the first.
    const std::chrono::duration<double> after((position - _firstPosition) / _framesPerSecond);
    return Clock::time_point(Clock::duration(_firstDue)) + std::chrono::duration_cast<Clock::duration>(after);
}

double PlayClock::positionAt(Clock::time_point moment) const
{
    const std::chrono::duration<double> since = moment - Clock::time_point(Clock::duration(_firstDue));
    return double(_firstPosition) + since.count() * _framesPerSecond;
}

void PlayClock::slip(Clock::duration by)
{
    // Moving the first moment shifts the whole line: 40 ms at 25 frames per second puts
    // positionAt() one frame back.
    _firstDue += by.count();
}

}  // namespace playback
