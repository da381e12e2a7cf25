// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/AudioClipProcessor.h"

#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/program/ClipSettings.h"

namespace engine {

using namespace ClipSettings;

// The reference keeps the clip alive for as long as this processor is held.
AudioClipProcessor::AudioClipProcessor(ComPtr<Clip> clip) : _clip(std::move(clip)) {}

int32_t AudioClipProcessor::GetVolume(int32_t* volume)
{
    if (!volume)
        return NLE_INVALID_ARG;
    *volume = soundOf(_clip->data().settings).volume;
    return NLE_OK;
}

int32_t AudioClipProcessor::SetVolume(int32_t volume)
{
    // The last argument is the neutral value: setting it removes the key instead of storing it,
    // and soundOf then works from settings without that key.
    _clip->setSetting(QString::fromLatin1(kVolumeKey), clampVolume(volume), kNormalVolume);
    return NLE_OK;
}

int32_t AudioClipProcessor::SetFades(int32_t fadeIn, int32_t fadeOut)
{
    // Each fade is a change of its own under its own lock, and a fade of 0 removes its key.
    _clip->setSetting(QString::fromLatin1(kFadeInKey), clampFade(fadeIn), 0);
    _clip->setSetting(QString::fromLatin1(kFadeOutKey), clampFade(fadeOut), 0);
    return NLE_OK;
}

int32_t AudioClipProcessor::GetFades(int32_t* fadeIn, int32_t* fadeOut)
{
    if (!fadeIn || !fadeOut)
        return NLE_INVALID_ARG;
    // Both fades are read from one copy of the clip's data, so they belong to the same moment.
    const Sound sound = soundOf(_clip->data().settings);
    *fadeIn = sound.fadeIn;
    *fadeOut = sound.fadeOut;
    return NLE_OK;
}

int32_t AudioClipProcessor::SetSpeed(double factor)
{
    const std::optional<double> speed = clampSpeed(factor);
    // Refused when clampSpeed gives no value or when the clip itself turns the speed down; the
    // clip is unchanged in both cases.
    return speed && _clip->setSpeed(*speed) ? NLE_OK : NLE_INVALID_ARG;
}

int32_t AudioClipProcessor::GetSpeed(double* factor)
{
    if (!factor)
        return NLE_INVALID_ARG;
    *factor = _clip->data().speed;
    return NLE_OK;
}

int32_t AudioClipProcessor::SetPitch(double semitones)
{
    // Unlike the volume, a pitch can be refused: clampPitch may give no value.
    const std::optional<double> pitch = clampPitch(semitones);
    if (!pitch)
        return NLE_INVALID_ARG;
    _clip->setSetting(QString::fromLatin1(kPitchKey), *pitch, 0.0);
    return NLE_OK;
}

int32_t AudioClipProcessor::GetPitch(double* semitones)
{
    if (!semitones)
        return NLE_INVALID_ARG;
    *semitones = soundOf(_clip->data().settings).pitch;
    return NLE_OK;
}

}  // namespace engine
