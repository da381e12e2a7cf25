// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace engine {

// The longest time the engine takes, in milliseconds: 1,000 hours. Players and exports count
// pictures in 32-bit numbers, which reach far beyond this at any frame rate, and bounding
// every time keeps sums of positions and lengths far from overflowing.
inline constexpr int64_t kMaxTime = 3'600'000'000;

// The largest side of a rendered picture and of a thumbnail, in pixels.
inline constexpr int32_t kMaxPictureSide = 16384;
inline constexpr int32_t kMaxThumbnailSide = 4096;

// The largest project file a load reads (some 50,000 clips), so that an open always ends in
// seconds; a save never writes a larger one.
inline constexpr int64_t kMaxProjectFileBytes = int64_t{32} * 1024 * 1024;

// The most picture-in-picture tracks a program holds.
inline constexpr int kMaxPipTracks = 10;

inline constexpr bool isValidTime(int64_t time)
{
    return time >= 0 && time <= kMaxTime;
}

inline constexpr bool isValidThumbnailSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxThumbnailSide && height <= kMaxThumbnailSide;
}

inline constexpr bool isValidPictureSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

}  // namespace engine
