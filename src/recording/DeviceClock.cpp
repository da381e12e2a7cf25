// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/DeviceClock.h"

#include <algorithm>
#include <cstdlib>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/time.h>
}

namespace recording {

int64_t DeviceClock::now()
{
    return av_gettime_relative();
}

std::optional<int64_t> DeviceClock::captureTime(int64_t stampUs, int64_t arrivalUs)
{
    if (stampUs == AV_NOPTS_VALUE)
        return std::nullopt;
    if (!_ownTime)
        return onSystemClock(stampUs);
    int64_t clockUs = stampUs + _offsetUs;
    const bool strayed = _timing == Timing::Live && std::abs(clockUs - arrivalUs) > kMaxStrayUs;
    if (!_anchored || strayed) {
        _anchored = true;
        _offsetUs = arrivalUs - stampUs;
        clockUs = arrivalUs;
    }
    return clockUs;
}

std::optional<int64_t> DeviceClock::onSystemClock(int64_t stampUs)
{
    // Both clocks read now: a stamp's age on its own clock is its age on the capture clock. What
    // arrived was taken by now, whatever a stamp that wavers says.
    const int64_t monotonic = now();
    const int64_t realTime = av_gettime();
    if (std::abs(realTime - stampUs) <= kSystemClockWindowUs)
        return monotonic - std::max<int64_t>(realTime - stampUs, 0);
    if (std::abs(monotonic - stampUs) <= kSystemClockWindowUs)
        return std::min(stampUs, monotonic);
    return std::nullopt;
}

}  // namespace recording
