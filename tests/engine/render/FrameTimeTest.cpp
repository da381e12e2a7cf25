// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/FrameTime.h"

#include <gtest/gtest.h>

using namespace render;

// Checks both ways from milliseconds to frames of 40 ms: edit points round, so 20 ms gives frame 1
// and negative times give 0, while the frame on screen is cut, so 39 ms is still frame 0.
TEST(FrameTime, EditPointsRoundToTheNearestFrameHalvesUp)
{
    const struct {
        int64_t milliseconds;
        int64_t frames;
    } cases[] = {{-40, 0}, {0, 0}, {19, 0}, {20, 1}, {40, 1}, {59, 1}, {60, 2}, {1000, 25}, {36'000'000, 900'000}};
    for (const auto& c : cases)
        EXPECT_EQ(framesFromMilliseconds(c.milliseconds), c.frames) << c.milliseconds;
}

TEST(FrameTime, TheFrameOnScreenIsTheOneWhoseSpanHoldsTheTime)
{
    EXPECT_EQ(frameAtTime(0), 0);
    EXPECT_EQ(frameAtTime(39), 0);
    EXPECT_EQ(frameAtTime(40), 1);
    EXPECT_EQ(frameAtTime(1999), 49);
    EXPECT_EQ(kSamplesPerFrame, 1920);
}
