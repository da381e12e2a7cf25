// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace playback {

// The clock of one run of playing: which frame is due at which moment. It starts with the
// run's first frame, due the moment it is started, and the frames after it follow one frame
// time apart; a run whose frames come late lets it slip, so that what follows is not late
// too. A clock started at a given moment instead keeps to it (keepsTime): a run in step with
// another clock (a recording's) never slips, it leaves late pictures out. Read from any
// thread: pictures are shown and sound is played by it.
class PlayClock {
public:
    using Clock = std::chrono::steady_clock;
    // Frame `position` due at `moment`.
    struct Anchor {
        int64_t position = 0;
        Clock::time_point moment;
    };

    explicit PlayClock(double framesPerSecond);

    // Frame `position` is due now; the first call starts the clock.
    void start(int64_t position);
    // Started at `anchor` (its moment past or future); the clock keeps to it.
    void startAt(const Anchor& anchor);
    bool keepsTime() const { return _keepsTime; }
    bool started() const { return _started; }
    // The moment frame `position` is due (a started clock).
    Clock::time_point due(int64_t position) const;
    // The frame due at `moment`, with its fraction, on a started clock.
    double positionAt(Clock::time_point moment) const;
    // Everything from now on is due `by` later.
    void slip(Clock::duration by);

    double framesPerSecond() const { return _framesPerSecond; }

private:
    const double _framesPerSecond;
    std::atomic<bool> _started{false};
    std::atomic<bool> _keepsTime{false};
    std::atomic<int64_t> _firstPosition{0};
    std::atomic<Clock::rep> _firstDue{0};  // the moment the first frame is due, as ticks of Clock
};

}  // namespace playback
