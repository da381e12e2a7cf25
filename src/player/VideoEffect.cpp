// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/VideoEffect.h"

namespace playback {

// Copies the whole colour, replaces the member that `value` points to and stores the copy, so the
// other values are kept.
int32_t VideoEffect::set(int ColourStage::Colour::*value, int32_t given, int32_t limit)
{
    if (given < -limit || given > limit)
        return NLE_INVALID_ARG;
    ColourStage::Colour colour = _stage->colour();
    colour.*value = given;
    _stage->setColour(colour);
    return NLE_OK;
}

}  // namespace playback
