// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's own producers (titles, pictures read at their first frame) are made for every
// rebuild of the graph, so each must free all it took when MLT closes it for the last time.

#include "RenderFixtures.h"

#include "engine/render/MltRuntime.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <mlt++/Mlt.h>

using namespace rendertest;

namespace {

constexpr int kRounds = 2000;

class EditorProducer : public RenderTest, public ::testing::WithParamInterface<const char*> {};

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

TEST_P(EditorProducer, KeepsNoMemoryOnceClosed)
{
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    const auto makeAndClose = [&] {
        for (int round = 0; round < kRounds; ++round) {
            Mlt::Producer producer(*profile, GetParam(), "picture.png");
            ASSERT_TRUE(producer.is_valid());
        }
    };
    makeAndClose();  // MLT's own first-use allocations
    const size_t before = heapInUse();
    makeAndClose();
    // A producer's own block is over 100 bytes: a leak of it shows as 200 KB here.
    EXPECT_LT(heapInUse(), before + size_t{kRounds} * 16)
        << "bytes kept per producer: " << (static_cast<double>(heapInUse()) - before) / kRounds;
}

INSTANTIATE_TEST_SUITE_P(Services, EditorProducer, ::testing::Values("editor_title", "editor_still"));

}  // namespace
