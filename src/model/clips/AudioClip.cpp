// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clips/AudioClip.h"

#include "engine/interfaces/IClip.h"
#include "model/project/CommonTimeline.h"

#include <algorithm>
#include <cmath>

namespace {

// The longest fade a speed change leaves.
constexpr double kMaxScaledFade = 10'000;

// `fade` at `newSpeed` covering the stretch of sound it covered at `oldSpeed`, in whole ms.
int scaledFade(int fade, double oldSpeed, double newSpeed)
{
    // Worked in floating point from left to right: a 1000 ms fade going from speed 1 to 2 becomes
    // 500 ms, and going from 1 to 0.5 becomes 2000 ms. Both speeds must be above 0, which
    // setSpeedValue() checks before it calls.
    const double scaled = fade * oldSpeed / newSpeed;
    // The cap is tested on the double, before the cast, so a very small new speed cannot overflow
    // the int. A fade of 8000 ms slowed from 1 to 0.5 would be 16000 and is cut to 10000.
    return scaled >= kMaxScaledFade ? static_cast<int>(kMaxScaledFade) : static_cast<int>(std::trunc(scaled));
}

// The smaller of `fade` and what `length` leaves beside `other`, never below 0.
int fitted(int fade, int length, int other)
{
    // With a length of 1000 and 700 taken by the other fade, a fade of 500 becomes 300. When the
    // other fade alone is longer than the clip the difference is negative, and the outer max turns
    // it into 0.
    return std::max(std::min(fade, length - other), 0);
}

}  // namespace

ComPtr<IAudioClipProcessor> AudioClip::audioClipProcessor() const
{
    return ComPtr<IClip>(clipPointerValue()).as<IAudioClipProcessor>();
}

int AudioClip::getAudioVolume() const
{
    int32_t volume = 0;
    const ComPtr<IAudioClipProcessor> processor = audioClipProcessor();
    // A missing processor and a failed call give the same answer, 0, so a caller cannot tell
    // either from a silent clip.
    return processor && processor->GetVolume(&volume) == NLE_OK ? volume : 0;
}

int AudioClip::getFadeIn() const
{
    int32_t fadeIn = 0, fadeOut = 0;
    const ComPtr<IAudioClipProcessor> processor = audioClipProcessor();
    return processor && processor->GetFades(&fadeIn, &fadeOut) == NLE_OK ? fadeIn : 0;
}

int AudioClip::getFadeOut() const
{
    int32_t fadeIn = 0, fadeOut = 0;
    const ComPtr<IAudioClipProcessor> processor = audioClipProcessor();
    return processor && processor->GetFades(&fadeIn, &fadeOut) == NLE_OK ? fadeOut : 0;
}

double AudioClip::getPitchSemitones() const
{
    double pitch = 0;
    const ComPtr<IAudioClipProcessor> processor = audioClipProcessor();
    return processor && processor->GetPitch(&pitch) == NLE_OK ? pitch : 0;
}

double AudioClip::getSpeedValue() const
{
    double speed = 0;
    const ComPtr<IAudioClipProcessor> processor = audioClipProcessor();
    return processor && processor->GetSpeed(&speed) == NLE_OK ? speed : 0;
}

void AudioClip::setAudioVolume(int volume)
{
    undoableSet(&AudioClip::setAudioVolume, getAudioVolume(), volume, [&] {
        if (const ComPtr<IAudioClipProcessor> processor = audioClipProcessor())
            processor->SetVolume(volume);
    });
}

void AudioClip::writeFades(int fadeIn, int fadeOut)
{
    if (const ComPtr<IAudioClipProcessor> processor = audioClipProcessor())
        processor->SetFades(fadeIn, fadeOut);
}

void AudioClip::setFadeIn(int fadeIn)
{
    // The processor takes the fades as a pair, so the current fade-out is read when the change
    // runs and written back beside the new fade-in. This holds for an undo replay too.
    undoableSet(&AudioClip::setFadeIn, getFadeIn(), fadeIn, [&] { writeFades(fadeIn, getFadeOut()); });
}

void AudioClip::setFadeOut(int fadeOut)
{
    undoableSet(&AudioClip::setFadeOut, getFadeOut(), fadeOut, [&] { writeFades(getFadeIn(), fadeOut); });
}

void AudioClip::setPitchSemiTones(double semitones)
{
    undoableSet(&AudioClip::setPitchSemiTones, getPitchSemitones(), semitones, [&] {
        if (const ComPtr<IAudioClipProcessor> processor = audioClipProcessor())
            processor->SetPitch(semitones);
    });
}

void AudioClip::setSpeedValue(double speed)
{
    // Speed and fades are read before the change, because the scaling below needs the old values.
    const double oldSpeed = getSpeedValue();
    int fadeIn = getFadeIn();
    int fadeOut = getFadeOut();
    setSpeedAlone(speed);
    // Scaled by the speed the engine took (it keeps speeds in their range).
    const double newSpeed = getSpeedValue();
    // The comparison uses the speed read back from the engine, not the argument. Without a
    // processor both readings are 0, so the method ends here.
    if (newSpeed == oldSpeed)
        return;
    // A speed of 0 means that it could not be read. Scaling would then divide by zero or wipe the
    // fades, so they keep their lengths.
    if (oldSpeed > 0 && newSpeed > 0) {
        fadeIn = scaledFade(fadeIn, oldSpeed, newSpeed);
        fadeOut = scaledFade(fadeOut, oldSpeed, newSpeed);
    }
    // Each setter adds its own undo record after that of the speed, and adds none when the scaled
    // fade equals the one the engine holds.
    setFadeIn(fadeIn);
    setFadeOut(fadeOut);
    // Later clips are pushed first, so that the layout tells the engine where they went.
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    timeline.audioClipChangedSpeed(this);
    timeline.sortVideoTrackClips();
    // The setters above called the hook before the later clips were moved, so it is called again
    // once the layout is final.
    projectFileChangeNotification();
}

void AudioClip::setSpeedAlone(double speed)
{
    undoableSet(&AudioClip::setSpeedAlone, getSpeedValue(), speed, [&] {
        if (const ComPtr<IAudioClipProcessor> processor = audioClipProcessor())
            processor->SetSpeed(speed);
        // Part of the recorded change, so that undo and redo of the speed also lay the main track
        // again.
        CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
    });
}

bool AudioClip::leftTrimTime(int64_t delta)
{
    // Both fades are taken before the base trim and fitted afterwards to the length the clip
    // really got, which the bounds may have made different from what `delta` asked for.
    const int fadeIn = getFadeIn();
    const int fadeOut = getFadeOut();
    if (!CommonClip::leftTrimTime(delta))
        return false;
    const int length = static_cast<int>(duration());
    // The fade-in yields first, then the fade-out gets what is left. At a new length of 400 with
    // fades of 800 and 500, the fade-in becomes 0 and the fade-out 400, so together they fit the
    // clip.
    const int newFadeIn = fitted(fadeIn, length, fadeOut);
    const int newFadeOut = fitted(fadeOut, length, newFadeIn);
    setFadeIn(newFadeIn);
    setFadeOut(newFadeOut);
    return true;
}

bool AudioClip::rightTrimTime(int64_t delta)
{
    const int fadeIn = getFadeIn();
    const int fadeOut = getFadeOut();
    if (!CommonClip::rightTrimTime(delta))
        return false;
    const int length = static_cast<int>(duration());
    // Mirror of leftTrimTime(): the fade-out yields first. At a new length of 1000 with a fade-in
    // of 600 and a fade-out of 700, the fade-out becomes 400 and the fade-in stays 600.
    const int newFadeOut = fitted(fadeOut, length, fadeIn);
    const int newFadeIn = fitted(fadeIn, length, newFadeOut);
    setFadeOut(newFadeOut);
    setFadeIn(newFadeIn);
    return true;
}
