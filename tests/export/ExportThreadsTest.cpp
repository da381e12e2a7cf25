// SPDX-License-Identifier: GPL-3.0-or-later
// The export's thread split: the graph's render threads and the encoder's follow the graph's
// measured cost per frame against the encoder's, on the processors there are.

#include "export/ExportThreads.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    double graphOverEncoder;  // the graph's cost per frame over x264's (negative: unknown)
    int processors;
    int render;
    int encoder;
    int lookahead;
};

class ExportThreadsSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ExportThreadsSplit, FollowsTheGraphsShareOfTheWork)
{
    const SplitCase& c = GetParam();
    constexpr int kWidth = 1920, kHeight = 1080;
    const double encoderSeconds = ExportThreads::kEncoderNanosecondsPerPixel * 1e-9 * kWidth * kHeight;
    const double graphSeconds = c.graphOverEncoder < 0 ? -1.0 : c.graphOverEncoder * encoderSeconds;
    const ExportThreads split = ExportThreads::split(graphSeconds, QSize(kWidth, kHeight), c.processors);
    EXPECT_EQ(split.render, c.render);
    EXPECT_EQ(split.encoder, c.encoder);
    EXPECT_EQ(split.lookahead, c.lookahead);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportThreadsSplit,
                         ::testing::Values(
                             // A cut or a dissolve: the encoder takes most of the processors, at x264's own 1.5
                             // threads per processor for its share; its look-ahead gets what x264 alone would
                             // pick on those processors (one thread on four, two on eight).
                             SplitCase{"DissolveOn4", 0.2, 4, 2, 5, 1}, SplitCase{"DissolveOn8", 0.2, 8, 3, 10, 2},
                             // Overlays costing the graph as much as x264: half each, the graph a thread more.
                             SplitCase{"OverlaysOn4", 1.0, 4, 3, 3, 1}, SplitCase{"OverlaysOn8", 1.0, 8, 5, 6, 2},
                             // A graph twice x264's cost: most threads render.
                             SplitCase{"HeavyOn8", 2.0, 8, 7, 4, 2}, SplitCase{"HeavyOn16", 2.0, 16, 12, 8, 4},
                             // Unknown cost: an even split.
                             SplitCase{"UnknownOn4", -1.0, 4, 3, 3, 1},
                             // One processor: two render threads (MLT's least to render ahead) and one encoder.
                             SplitCase{"OneProcessor", 0.2, 1, 2, 1, 1}, SplitCase{"FreeGraph", 0.0, 4, 2, 6, 1}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

}  // namespace
