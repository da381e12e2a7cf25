// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace recording {

// Turns the timestamps of one capture device into times on the capture clock (the monotonic
// clock, microseconds). A sound or camera device stamps what it captures with the system's
// real-time clock (sound servers, ALSA: when the first sample of a piece was taken, its latency
// already counted) or with the monotonic clock (most cameras); such a stamp is moved onto the
// capture clock by reading both clocks together, so a recording places each piece where it was
// taken, whenever the device's first packet happened to arrive. A generated source counts its
// own time from 0 and is anchored at its first arrival instead.
class DeviceClock {
public:
    // How a source that counts its own time follows it: Live keeps its stamps within half a
    // second of the arrivals (anchored again when they stray further), DeviceTime takes its
    // stamps from the first arrival on however fast they come (generated sources read without
    // pacing).
    enum class Timing { Live, DeviceTime };

    // A stamp further than this from both of the system's clocks is none of theirs.
    static constexpr int64_t kSystemClockWindowUs = 10'000'000;
    // How far a live source's own time may stray from its arrivals.
    static constexpr int64_t kMaxStrayUs = 500'000;

    // The capture clock: microseconds of the monotonic clock.
    static int64_t now();

    DeviceClock(bool countsOwnTime, Timing timing) : _ownTime(countsOwnTime), _timing(timing) {}

    // The capture-clock time of `stampUs` (the device's stamp in microseconds, AV_NOPTS_VALUE
    // for none), which arrived at `arrivalUs`; none when the stamp tells nothing (missing, or
    // on no clock of the system's, as FFmpeg makes up for a piece a device left unstamped).
    std::optional<int64_t> captureTime(int64_t stampUs, int64_t arrivalUs);

private:
    static std::optional<int64_t> onSystemClock(int64_t stampUs);

    const bool _ownTime;
    const Timing _timing;
    bool _anchored = false;
    int64_t _offsetUs = 0;
};

}  // namespace recording
