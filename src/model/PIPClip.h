#pragma once

#include "model/CommonClip.h"

// A clip of a picture-in-picture track (types 7 and 8): a video or picture laid over the main
// picture.
class PIPClip : public ClipOfClass<PIPClip> {
public:
    using ClipOfClass::ClipOfClass;
};
