// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/VideoSlider.h"

#include "engine/render/FrameTime.h"

namespace playback {

namespace {
constexpr double kEngineFrameRate = 1000.0 / render::kFrameMilliseconds;
}

int32_t VideoSlider::SetFrameRate(double rate)
{
    // Written as a negation so that NaN is refused too.
    if (!(rate > 0))
        return NLE_INVALID_ARG;
    // Nothing is stored: a positive rate either equals the engine's exactly or is reported as not
    // implemented.
    return rate == kEngineFrameRate ? NLE_OK : NLE_NOT_IMPLEMENTED;
}

double VideoSlider::GetFrameRate()
{
    return kEngineFrameRate;
}

}  // namespace playback
