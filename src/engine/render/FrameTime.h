// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace render {

// The graph runs at 25 frames per second: one frame is 40 ms, and at 48 kHz it holds
// 1920 sample frames, so every millisecond time maps onto whole samples.
inline constexpr int64_t kFrameMilliseconds = 40;
inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 2;
inline constexpr int64_t kSamplesPerMillisecond = kSampleRate / 1000;
inline constexpr int kSamplesPerFrame = static_cast<int>(kFrameMilliseconds * kSamplesPerMillisecond);

// An edit point (a position, a clip's end, a source in-point) on the frame grid: rounded to
// the nearest frame boundary, halves up. Lengths are always the difference of two rounded
// edit points, so clips laid end to end in milliseconds stay end to end in frames.
inline constexpr int64_t framesFromMilliseconds(int64_t milliseconds)
{
    return milliseconds <= 0 ? 0 : (milliseconds + kFrameMilliseconds / 2) / kFrameMilliseconds;
}

// The frame on screen at `milliseconds`: the one whose 40 ms span holds it.
inline constexpr int64_t frameAtTime(int64_t milliseconds)
{
    return milliseconds <= 0 ? 0 : milliseconds / kFrameMilliseconds;
}

}  // namespace render
