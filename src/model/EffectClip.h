#pragma once

#include "model/CommonClip.h"

// A clip of the effect track (type 5): a filter over the picture for the clip's span.
class EffectClip : public ClipOfClass<EffectClip> {
public:
    using ClipOfClass::ClipOfClass;
};
