// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IImageClipProcessor.h"

namespace engine {

class Clip;

// The motion of one image clip. The clip keeps what the motion resource is (to find it again
// after a load) and its own copy of the path in its settings store: library motions are
// shared, so a clip never writes into one, and a clip's motion stays as it was given.
class ImageClipProcessor final : public ComBase<IImageClipProcessor> {
public:
    explicit ImageClipProcessor(ComPtr<Clip> clip);

    // A resource of another kind is refused.
    int32_t SetMotion(INLEResource* motion) override;
    // The motion resource (found again through the service's resolver), or null without one.
    int32_t GetMotion(INLEResource** motion) override;

private:
    const ComPtr<Clip> _clip;
};

}  // namespace engine
