// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/AudioSlider.h"

namespace playback {

// Passes a speed within the allowed range to the speed stage and reads it back from there.
int32_t AudioSlider::SetSpeed(double speed)
{
    // Written as a negation so that NaN, which fails both comparisons, is refused.
    if (!(speed >= kSlowest && speed <= kFastest))
        return NLE_INVALID_ARG;
    _stage->setSpeed(speed);
    return NLE_OK;
}

double AudioSlider::GetSpeed()
{
    return _stage->speed();
}

}  // namespace playback
