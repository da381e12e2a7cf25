// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IMotion.h"
#include "engine/library/LibraryResource.h"

#include <QString>

#include <vector>

namespace engine {

// A motion path of the library (or of a caption's title): segments that start as the
// descriptor gives them and may be rewritten one by one.
class MotionResource final : public LibraryResource<IMotion> {
public:
    // The motion `motion` under the descriptor's name and identifier (a title's own motion is
    // not the descriptor's motion).
    MotionResource(std::shared_ptr<const ResourceDescriptor> descriptor, const MotionRender& motion);
    explicit MotionResource(const std::shared_ptr<const ResourceDescriptor>& descriptor);

    // A motion of its own, in no manager, under `name` and `identifier`: what a title hands
    // out as its motion, so that changing it changes nothing else.
    static ComPtr<MotionResource> standalone(const QString& name, const QString& identifier,
                                             std::vector<NLEMotionSegment> segments);

    std::vector<NLEMotionSegment> segments() const;

    int32_t GetKeyPointCount(int32_t* count) override;
    int32_t GetSegment(int32_t index, NLEMotionSegment* segment) override;
    int32_t SetSegment(int32_t index, const NLEMotionSegment& segment) override;
    int32_t GetStateAt(int64_t frame, int64_t frameCount, NLEPointF* center, NLESizeF* size, double* angle) override;

private:
    mutable std::mutex _mutex;
    std::vector<NLEMotionSegment> _segments;
};

}  // namespace engine
