// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's own producers (titles, pictures read at their first frame) are made for every
// rebuild of the graph, so each must free all it took when MLT closes it for the last time.
// A picture's frames are made on one thread while render threads make their pictures.

#include "RenderFixtures.h"

#include "engine/render/MltRuntime.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <mlt++/Mlt.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

// Frames of six pictures made in turn on one thread, as a player makes frames ahead, while three
// threads make their pictures, as its render threads do. MLT keeps four decoded pictures in the
// whole process, so a frame often decodes its file again while a picture of it is being made:
// each picture still comes whole and white.
TEST_F(RenderTest, StillFramesAreMadeWhileOtherThreadsMakeTheirPictures)
{
    constexpr int kPictures = 6;
    constexpr int kFrames = 120;
    constexpr int kRenderThreads = 3;
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    std::vector<std::unique_ptr<Mlt::Producer>> stills;
    for (int picture = 0; picture < kPictures; ++picture) {
        const QString file = ffmpegFile(
            QStringLiteral("plain-%1.png").arg(picture),
            {"-f", "lavfi", "-i", QStringLiteral("color=c=white:s=%1x720").arg(1200 + 8 * picture), "-frames:v", "1"});
        stills.push_back(std::make_unique<Mlt::Producer>(*profile, "editor_still", file.toUtf8().constData()));
        ASSERT_TRUE(stills.back()->is_valid());
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<mlt_frame> made;
    bool allMade = false;
    std::thread maker([&] {
        for (int index = 0; index < kFrames; ++index) {
            Mlt::Producer& still = *stills[index % kPictures];
            still.seek(index);
            mlt_frame frame = nullptr;
            mlt_service_get_frame(still.get_service(), &frame, 0);
            std::lock_guard guard(mutex);
            made.push_back(frame);
            changed.notify_one();
        }
        std::lock_guard guard(mutex);
        allMade = true;
        changed.notify_all();
    });
    std::atomic<int> failed{0};
    const auto render = [&] {
        for (;;) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !made.empty() || allMade; });
            if (made.empty())
                return;
            mlt_frame frame = made.front();
            made.pop_front();
            lock.unlock();
            uint8_t* image = nullptr;
            mlt_image_format format = mlt_image_rgba;
            int width = 640;
            int height = 360;
            // The reader hands its own RGB or RGBA, at the size asked.
            const bool whole = mlt_frame_get_image(frame, &image, &format, &width, &height, 0) == 0 && image
                               && (format == mlt_image_rgb || format == mlt_image_rgba) && width == 640 && height == 360
                               && !mlt_properties_get_int(MLT_FRAME_PROPERTIES(frame), "test_image");
            const std::ptrdiff_t pixelBytes = format == mlt_image_rgba ? 4 : 3;
            const std::ptrdiff_t centre = std::ptrdiff_t{height / 2} * width + width / 2;
            if (!whole || image[centre * pixelBytes] < 240)
                ++failed;
            mlt_frame_close(frame);
        }
    };
    std::vector<std::thread> renderers;
    renderers.reserve(kRenderThreads);
    for (int thread = 0; thread < kRenderThreads; ++thread)
        renderers.emplace_back(render);
    maker.join();
    for (std::thread& renderer : renderers)
        renderer.join();
    EXPECT_EQ(failed, 0);
}

}  // namespace
