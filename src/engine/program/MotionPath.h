// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IMotion.h"

#include <optional>
#include <utility>
#include <vector>

namespace engine::MotionPath {

// A key point of a motion: centre, size (fractions of the frame, y from the top) and angle
// in degrees. `controls` bends the segment that leaves this point (two Bezier control
// points); without them the segment runs straight.
struct KeyPoint {
    NLEPointF center{0.5f, 0.5f};
    NLESizeF size{1.0f, 1.0f};
    int32_t angle = 0;
    std::optional<std::pair<NLEPointF, NLEPointF>> controls;
};

// The segments joining `points` in order (one fewer than the points).
std::vector<NLEMotionSegment> segmentsThrough(const std::vector<KeyPoint>& points);

// The segments `motion` gives through its interface, in order; those it fails to give are
// left out.
std::vector<NLEMotionSegment> segmentsOf(IMotion& motion);

// Frame `index` of a clip `count` frames long.
struct ClipFrame {
    int64_t index = 0;
    int64_t count = 0;
};

// Where the motion is at frame `at`: the segments share the clip's time evenly; within one
// the centre follows its Bezier curve and size and angle change linearly. Frames outside the
// clip are taken at its nearest end. False (and nothing written) without segments.
bool stateAt(const std::vector<NLEMotionSegment>& segments, ClipFrame at, NLEPointF* center, NLESizeF* size,
             double* angle);

}  // namespace engine::MotionPath
