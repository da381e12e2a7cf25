// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/MotionResource.h"

#include "engine/program/MotionPath.h"

#include <cmath>

namespace engine {
namespace {

// Holds a motion path as a private copy of its segments, guarded by _mutex, so that SetSegment
// changes this object and not the shared descriptor. The path comes from the descriptor, or from
// the caller through the two-argument constructor, which standalone uses. SetSegment lets in
// finite numbers only, which this helper checks, and GetStateAt leaves the calculation to
// MotionPath.
bool isFinite(const NLEMotionSegment& segment)
{
    bool finite = std::isfinite(segment.startWidth) && std::isfinite(segment.startHeight)
                  && std::isfinite(segment.endWidth) && std::isfinite(segment.endHeight);
    for (const NLEPointF& point : segment.points)
        finite = finite && std::isfinite(point.x) && std::isfinite(point.y);
    return finite;
}

}  // namespace

MotionResource::MotionResource(std::shared_ptr<const ResourceDescriptor> descriptor, const MotionRender& motion)
    : LibraryResource(std::move(descriptor)), _segments(motion.segments)
{
}

// The pointer is copied and not moved, so descriptor->motion stays valid while the other
// constructor copies the segments from it.
MotionResource::MotionResource(const std::shared_ptr<const ResourceDescriptor>& descriptor)
    : MotionResource(descriptor, descriptor->motion)
{
}

ComPtr<MotionResource> MotionResource::standalone(const QString& name, const QString& identifier,
                                                  std::vector<NLEMotionSegment> segments)
{
    auto descriptor = std::make_shared<ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MOTION;
    descriptor->identifier = identifier;
    descriptor->name = name;
    // The segments go in beside the descriptor, whose own motion member stays empty.
    return makeCom<MotionResource>(std::move(descriptor), MotionRender{std::move(segments)});
}

std::vector<NLEMotionSegment> MotionResource::segments() const
{
    std::lock_guard guard(_mutex);
    // Returns a copy made under the lock, which later SetSegment calls do not affect.
    return _segments;
}

int32_t MotionResource::GetKeyPointCount(int32_t* count)
{
    if (!count)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    *count = _segments.empty() ? 0 : static_cast<int32_t>(_segments.size() + 1);
    return NLE_OK;
}

int32_t MotionResource::GetSegment(int32_t index, NLEMotionSegment* segment)
{
    if (!segment)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    // The sign is tested before the cast to an unsigned type, and under the lock because the
    // vector is shared.
    if (index < 0 || static_cast<std::size_t>(index) >= _segments.size())
        return NLE_OUT_OF_RANGE;
    *segment = _segments[static_cast<std::size_t>(index)];
    return NLE_OK;
}

int32_t MotionResource::SetSegment(int32_t index, const NLEMotionSegment& segment)
{
    // Looks at the argument alone, so it needs no lock; a bad value is reported before a bad
    // index.
    if (!isFinite(segment))
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= _segments.size())
        return NLE_OUT_OF_RANGE;
    _segments[static_cast<std::size_t>(index)] = segment;
    return NLE_OK;
}

int32_t MotionResource::GetStateAt(int64_t frame, int64_t frameCount, NLEPointF* center, NLESizeF* size, double* angle)
{
    std::lock_guard guard(_mutex);
    // The lock is held for the whole calculation so that SetSegment cannot change a segment
    // midway.
    const bool moving = MotionPath::stateAt(_segments, {.index = frame, .count = frameCount}, center, size, angle);
    return moving ? NLE_OK : NLE_FAIL;
}

}  // namespace engine
