#pragma once

#include "model/CommonClip.h"

// A clip of the title track (type 6): a caption of one or more titles.
class TitleClip : public ClipOfClass<TitleClip> {
public:
    using ClipOfClass::ClipOfClass;
};
