// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMotion.h"

namespace engine {

class Clip;

// A picture-in-picture clip's own motion (ISubPicResource::GetMotion): its segments live in
// the clip's settings, so changing them changes this clip only.
class ClipMotion final : public ComBase<IMotion> {
public:
    explicit ClipMotion(ComPtr<Clip> clip);

    int32_t GetKeyPointCount(int32_t* count) override;
    int32_t GetSegment(int32_t index, NLEMotionSegment* segment) override;
    // Refuses non-finite numbers and negative sizes (NLE_INVALID_ARG).
    int32_t SetSegment(int32_t index, const NLEMotionSegment& segment) override;
    int32_t GetStateAt(int64_t frame, int64_t frameCount, NLEPointF* center, NLESizeF* size, double* angle) override;

private:
    const ComPtr<Clip> _clip;
};

}  // namespace engine
