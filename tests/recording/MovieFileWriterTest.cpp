// SPDX-License-Identifier: GPL-3.0-or-later
// A recording's stop as the writer sees it: what a device took before the stop but delivers
// after it still goes into the file, which ends at the stop.

#include "RecordingTestSupport.h"

#include "engine/media/FFmpegSupport.h"
#include "recording/MovieFileWriter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>

using namespace recordingtest;
using recording::MovieFileWriter;
using recording::MovieFormat;

namespace {

constexpr int kRate = 48000;
constexpr int kPieceSamples = 480;  // 10 ms
constexpr int64_t kPieceUs = 10'000;
// Any start on the capture clock.
constexpr int64_t kStartUs = 5'000'000'000;

// 10 ms of a 440 Hz tone at half of full scale, 48 kHz stereo float planar.
engine::FFmpegFrame tone(int number)
{
    engine::FFmpegFrame frame(av_frame_alloc());
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = kRate;
    frame->nb_samples = kPieceSamples;
    av_channel_layout_from_mask(&frame->ch_layout, AV_CH_LAYOUT_STEREO);
    av_frame_get_buffer(frame.get(), 0);
    for (int channel = 0; channel < 2; ++channel) {
        auto* samples = reinterpret_cast<float*>(frame->extended_data[channel]);
        for (int i = 0; i < kPieceSamples; ++i) {
            const double t = double(number * kPieceSamples + i) / kRate;
            samples[i] = float(0.5 * std::sin(2 * std::numbers::pi * 440 * t));
        }
    }
    return frame;
}

// The loudness of `sound` from `from` to `to` seconds.
double rms(const std::vector<float>& sound, double from, double to)
{
    double sum = 0;
    const auto first = size_t(from * kRate);
    const auto last = std::min(sound.size(), size_t(to * kRate));
    for (size_t i = first; i < last; ++i)
        sum += double(sound[i]) * sound[i];
    return last > first ? std::sqrt(sum / double(last - first)) : 0.0;
}

struct Finish {
    std::atomic<bool> done = false;
    std::atomic<bool> failed = false;
};

MovieFileWriter::Reports reportsTo(Finish& finish)
{
    return {[] {}, [](double) {},
            [&finish](const std::optional<recording::RecordingError>& error) {
                finish.failed = error.has_value();
                finish.done = true;
            }};
}

}  // namespace

TEST(MovieFileWriter, AStopWaitsForWhatTheDeviceStillHeldAndEndsAtTheStop)
{
    const QString path = testsupport::makeScratchFolder("drain") + "/held.mov";
    Finish finish;
    MovieFileWriter writer(path, MovieFormat{false, {}, {25, 1}, true}, kStartUs, reportsTo(finish));
    writer.start();
    // One second has come in when the stop comes at 1.5 s: the device holds half a second.
    int piece = 0;
    for (; piece < 100; ++piece)
        writer.pushSound(*tone(piece), kStartUs + piece * kPieceUs);
    writer.drainUntil(kStartUs + 1'500'000);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(finish.done) << "the file waits for what the device held";
    // The device delivers the rest, and goes on past the stop.
    for (; piece < 160; ++piece)
        writer.pushSound(*tone(piece), kStartUs + piece * kPieceUs);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finish.done.load(); }, 2000));
    EXPECT_FALSE(finish.failed);

    const std::vector<float> sound = soundOf(path);
    EXPECT_NEAR(double(sound.size()) / kRate, 1.5, 0.001);
    EXPECT_GT(rms(sound, 1.0, 1.49), 0.3) << "the held sound is in the file, not silence";
    EXPECT_GT(rms(sound, 0.0, 1.0), 0.3);
}

TEST(MovieFileWriter, AFinishDuringADrainEndsTheFileAtTheStopAtOnce)
{
    const QString path = testsupport::makeScratchFolder("drain") + "/closed.mov";
    Finish finish;
    MovieFileWriter writer(path, MovieFormat{false, {}, {25, 1}, true}, kStartUs, reportsTo(finish));
    writer.start();
    for (int piece = 0; piece < 50; ++piece)
        writer.pushSound(*tone(piece), kStartUs + piece * kPieceUs);
    writer.drainUntil(kStartUs + 800'000);
    // The device is closed: nothing more will come.
    writer.finish(kStartUs + 2'000'000);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finish.done.load(); }, 2000));
    const std::vector<float> sound = soundOf(path);
    EXPECT_NEAR(double(sound.size()) / kRate, 0.8, 0.001);
    EXPECT_GT(rms(sound, 0.0, 0.5), 0.3);
    EXPECT_LT(rms(sound, 0.51, 0.8), 0.01) << "what never came is silence";
}
