// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IAudioClipProcessor.h"

namespace engine {

class Clip;

// The sound settings of one clip, kept in its settings store (keys in ClipRenderKeys.h,
// ranges in ClipSettings.h); the speed is the clip's own. Made by the clip on QueryInterface
// for audio clips and picture-in-picture clips of video.
class AudioClipProcessor final : public ComBase<IAudioClipProcessor> {
public:
    explicit AudioClipProcessor(ComPtr<Clip> clip);

    int32_t GetVolume(int32_t* volume) override;
    int32_t SetVolume(int32_t volume) override;
    // Negative fades become 0.
    int32_t SetFades(int32_t fadeIn, int32_t fadeOut) override;
    int32_t GetFades(int32_t* fadeIn, int32_t* fadeOut) override;
    int32_t SetSpeed(double factor) override;
    int32_t GetSpeed(double* factor) override;
    int32_t SetPitch(double semitones) override;
    int32_t GetPitch(double* semitones) override;

private:
    const ComPtr<Clip> _clip;
};

}  // namespace engine
