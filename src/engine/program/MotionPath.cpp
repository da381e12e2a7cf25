// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/MotionPath.h"

#include <algorithm>
#include <cmath>

namespace engine::MotionPath {
namespace {

// Turns key points into motion segments and finds centre, size and angle at a given frame.
// Segments come from segmentsThrough or, through the interface, from segmentsOf; stateAt then
// picks one by the frame's share of the clip and evaluates its curve. The functions keep no state.
NLEPointF between(NLEPointF a, NLEPointF b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

NLEPointF bezier(const NLEPointF (&p)[4], float t)
{
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

}  // namespace

std::vector<NLEMotionSegment> segmentsThrough(const std::vector<KeyPoint>& points)
{
    std::vector<NLEMotionSegment> segments;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const KeyPoint& from = points[i];
        const KeyPoint& to = points[i + 1];
        NLEMotionSegment segment{};
        segment.startWidth = from.size.width;
        segment.startHeight = from.size.height;
        segment.startAngle = from.angle;
        segment.endWidth = to.size.width;
        segment.endHeight = to.size.height;
        segment.endAngle = to.angle;
        segment.points[0] = from.center;
        // Control points at one and two thirds make the cubic run straight at constant speed: from
        // x 0.2 to 0.8 they lie at 0.4 and 0.6.
        segment.points[1] = from.controls ? from.controls->first : between(from.center, to.center, 1.0f / 3);
        segment.points[2] = from.controls ? from.controls->second : between(from.center, to.center, 2.0f / 3);
        segment.points[3] = to.center;
        segments.push_back(segment);
    }
    return segments;
}

std::vector<NLEMotionSegment> segmentsOf(IMotion& motion)
{
    std::vector<NLEMotionSegment> segments;
    int32_t points = 0;
    if (motion.GetKeyPointCount(&points) != NLE_OK)
        return segments;
    for (int32_t i = 0; i + 1 < points; ++i) {
        NLEMotionSegment segment{};
        if (motion.GetSegment(i, &segment) == NLE_OK)
            segments.push_back(segment);
    }
    return segments;
}

bool stateAt(const std::vector<NLEMotionSegment>& segments, ClipFrame at, NLEPointF* center, NLESizeF* size,
             double* angle)
{
    if (segments.empty())
        return false;
    // The last frame, not the frame count, marks the end of the motion; the minimum of 1 prevents
    // a division by zero for clips of one frame or none.
    const double last = static_cast<double>(std::max<int64_t>(at.count - 1, 1));
    const double t = std::clamp(static_cast<double>(at.index) / last, 0.0, 1.0) * static_cast<double>(segments.size());
    // With two segments and five frames, frame 3 gives t = 1.5, so segment 1 at u = 0.5. Frame 4
    // gives t = 2.0, and the cap keeps it in segment 1 at u = 1.
    const std::size_t index = std::min(static_cast<std::size_t>(t), segments.size() - 1);
    const float u = static_cast<float>(t - static_cast<double>(index));
    const NLEMotionSegment& segment = segments[index];
    if (center)
        *center = bezier(segment.points, u);
    if (size) {
        *size = {segment.startWidth + (segment.endWidth - segment.startWidth) * u,
                 segment.startHeight + (segment.endHeight - segment.startHeight) * u};
    }
    if (angle)
        *angle = segment.startAngle + (segment.endAngle - segment.startAngle) * static_cast<double>(u);
    return true;
}

}  // namespace engine::MotionPath
