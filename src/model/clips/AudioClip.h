// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IAudioClipProcessor.h"
#include "model/clips/CommonClip.h"

// A clip of the audio, record and music tracks (types 1, 2, 3), and the linked sound of a
// main-track video clip. Its sound settings (volume, fades, pitch, speed) live in the engine
// clip, reached through its sound processor; the fades are kept inside the clip when it is
// trimmed or its speed changes. Without a processor the getters answer 0 and the setters
// record undo and notify without changing anything.
class AudioClip : public ClipOfClass<AudioClip> {
public:
    using ClipOfClass::ClipOfClass;

    // The engine clip's sound processor, or null.
    ComPtr<IAudioClipProcessor> audioClipProcessor() const;

    // Volume: 100 as recorded, 0 silent (ranges in engine/ClipSettings.h). Fades in ms.
    int getAudioVolume() const;
    int getFadeIn() const;
    int getFadeOut() const;
    double getPitchSemitones() const;
    double getSpeedValue() const;

    // Undoable setters (see CommonClip); a fade setter leaves the other fade as it is.
    void setAudioVolume(int volume);
    void setFadeIn(int fadeIn);
    void setFadeOut(int fadeOut);
    void setPitchSemiTones(double semitones);
    // Changes the speed, scales both fades so they keep the same stretch of sound (at most
    // 10 s each), pushes later clips of the clip's track past its new end
    // (CommonTimeline::audioClipChangedSpeed) and re-lays the main track. Each change is
    // undoable on its own: undo restores the speed alone, and the fades come back through
    // their own records (so they are not scaled twice). A speed the engine takes as the one the
    // clip has changes nothing.
    void setSpeedValue(double speed);

    // The base trims, then the fades fitted into the new length: the fade on the trimmed side
    // gives way first. A trim that changes nothing leaves the fades too.
    bool leftTrimTime(int64_t delta) override;
    bool rightTrimTime(int64_t delta) override;

private:
    // Both fades at once (the processor takes them together).
    void writeFades(int fadeIn, int fadeOut);
    // Undoable: the speed alone, then the main track re-laid.
    void setSpeedAlone(double speed);
};
