// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/SoundLevelStage.h"

#include "engine/render/FrameTime.h"
#include "player/EffectBuild.h"

#include <mlt++/Mlt.h>

namespace playback {

// Keeps a gain and two fade lengths and carries them into an "editor_sound" filter. Each setter
// changes one value under the mutex and then signals; the function registered in apply() takes a
// copy of all three through level() and sets them on the filter.
SoundLevelStage::Level SoundLevelStage::level() const
{
    std::lock_guard guard(_mutex);
    return _level;
}

void SoundLevelStage::setGain(double gain)
{
    {
        std::lock_guard guard(_mutex);
        _level.gain = gain;
    }
    // Signalled after the lock is released: a follower reads through level(), which takes the same
    // mutex.
    valuesChanged();
}

void SoundLevelStage::setFadeIn(int64_t fadeIn)
{
    {
        std::lock_guard guard(_mutex);
        _level.fadeIn = fadeIn;
    }
    valuesChanged();
}

void SoundLevelStage::setFadeOut(int64_t fadeOut)
{
    {
        std::lock_guard guard(_mutex);
        _level.fadeOut = fadeOut;
    }
    valuesChanged();
}

void SoundLevelStage::apply(EffectBuild& build) const
{
    auto filter = std::make_shared<Mlt::Filter>(build.profile(), "editor_sound");
    build.attach(*filter);
    build.follow(*this, [this, filter] {
        const Level now = level();
        filter->set("gain", now.gain);
        // Dividing as double keeps part frames: a fade of one and a half times kFrameMilliseconds
        // becomes 1.5.
        filter->set("fade_in", double(now.fadeIn) / render::kFrameMilliseconds);
        filter->set("fade_out", double(now.fadeOut) / render::kFrameMilliseconds);
    });
}

}  // namespace playback
