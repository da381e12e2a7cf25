#pragma once

#include "model/CommonClip.h"

// A clip of the audio, record and music tracks (types 1, 2, 3), and the linked sound of a
// main-track video clip. Its sound settings (volume, fades, pitch, speed) are added on top.
class AudioClip : public ClipOfClass<AudioClip> {
public:
    using ClipOfClass::ClipOfClass;
};
