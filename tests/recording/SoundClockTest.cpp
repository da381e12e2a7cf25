// SPDX-License-Identifier: GPL-3.0-or-later
// How captured pieces are dated on the capture clock: a device's stamps on the system's clocks,
// a generated source's own time, and sound that comes without stamps.

#include "engine/media/FFmpegSupport.h"
#include "recording/DeviceClock.h"
#include "recording/SoundClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

extern "C" {
#include <libavutil/time.h>
}

using recording::DeviceClock;
using recording::SoundClock;

namespace {

constexpr int64_t kPieceUs = 10'000;

// 10 ms of 48 kHz stereo float planar sound.
engine::FFmpegFrame piece()
{
    engine::FFmpegFrame frame(av_frame_alloc());
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = 48000;
    frame->nb_samples = 480;
    av_channel_layout_from_mask(&frame->ch_layout, AV_CH_LAYOUT_STEREO);
    av_frame_get_buffer(frame.get(), 0);
    return frame;
}

struct Piece {
    std::optional<int64_t> stampUs;
    int64_t arrivalUs;
};

struct SoundCase {
    const char* name;
    std::vector<Piece> pieces;
    std::vector<int64_t> dated;  // the times handed on, in order
};

}  // namespace

TEST(SoundClock, DatesEachPieceByItsStampOrByTheSoundAroundIt)
{
    // Half a second of pieces arriving every 12 ms, then one that strays far from them.
    std::vector<Piece> neverStamped(51);
    std::vector<int64_t> datedByArrivals(51);
    for (int i = 0; i < 50; ++i) {
        neverStamped[size_t(i)] = {std::nullopt, 900'000 + i * 12'000};
        // Back from where the fiftieth piece ends.
        datedByArrivals[size_t(i)] = 900'000 + 49 * 12'000 + kPieceUs - (50 - i) * kPieceUs;
    }
    neverStamped[50] = {std::nullopt, 2'000'000};
    datedByArrivals[50] = 2'000'000;

    const std::vector<SoundCase> cases = {
        {"stamped pieces keep their stamps, however they arrive",
         {{1'000'000, 1'300'000}, {1'010'000, 1'300'100}, {1'020'500, 1'300'200}},
         {1'000'000, 1'010'000, 1'020'500}},
        {"an unstamped piece follows the one before it",
         {{1'000'000, 1'300'000}, {std::nullopt, 2'900'000}, {std::nullopt, 2'900'100}},
         {1'000'000, 1'010'000, 1'020'000}},
        {"pieces before the first stamp wait for it and are dated back from it",
         {{std::nullopt, 5'000'000}, {std::nullopt, 5'000'100}, {1'000'000, 5'000'200}},
         {980'000, 990'000, 1'000'000}},
        {"a device that never stamps is dated by its arrivals", neverStamped, datedByArrivals},
    };
    const engine::FFmpegFrame sound = piece();
    for (const SoundCase& test : cases) {
        SCOPED_TRACE(test.name);
        SoundClock clock;
        std::vector<int64_t> dated;
        for (const Piece& p : test.pieces)
            clock.take(*sound, p.stampUs, p.arrivalUs,
                       [&](const AVFrame&, int64_t clockUs) { dated.push_back(clockUs); });
        EXPECT_EQ(dated, test.dated);
    }
}

TEST(DeviceClock, MovesStampsOfTheSystemsClocksOntoTheCaptureClock)
{
    DeviceClock device(false, DeviceClock::Timing::Live);
    const int64_t arrival = DeviceClock::now();
    // Taken 30 ms ago, stamped by the real-time clock (sound servers, ALSA) or the monotonic one.
    const std::optional<int64_t> realTime = device.captureTime(av_gettime() - 30'000, arrival);
    const int64_t now = DeviceClock::now();
    ASSERT_TRUE(realTime.has_value());
    EXPECT_GE(*realTime, arrival - 30'000 - 1'000);
    EXPECT_LE(*realTime, now - 30'000 + 1'000);
    EXPECT_EQ(device.captureTime(arrival - 30'000, arrival), arrival - 30'000);
    // What FFmpeg makes up for a piece a device left unstamped tells nothing.
    EXPECT_EQ(device.captureTime(0, arrival), std::nullopt);
    EXPECT_EQ(device.captureTime(42'667, arrival), std::nullopt);
    EXPECT_EQ(device.captureTime(AV_NOPTS_VALUE, arrival), std::nullopt);
}

TEST(DeviceClock, AGeneratedSourceIsAnchoredAtItsFirstArrival)
{
    DeviceClock live(true, DeviceClock::Timing::Live);
    EXPECT_EQ(live.captureTime(0, 5'000'000), 5'000'000);
    EXPECT_EQ(live.captureTime(40'000, 5'030'000), 5'040'000);
    // Further than half a second off its arrivals: anchored again.
    EXPECT_EQ(live.captureTime(80'000, 6'000'000), 6'000'000);
    DeviceClock unpaced(true, DeviceClock::Timing::DeviceTime);
    EXPECT_EQ(unpaced.captureTime(0, 5'000'000), 5'000'000);
    EXPECT_EQ(unpaced.captureTime(3'000'000, 5'001'000), 8'000'000);
}
