// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/FormatStage.h"

namespace playback {

// Stores both numbers before moving values(), so whoever sees the new count finds them.
void FormatStage::setFormat(int sampleRate, int channels)
{
    _sampleRate = sampleRate;
    _channels = channels;
    valuesChanged();
}

}  // namespace playback
