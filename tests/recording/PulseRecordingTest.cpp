// SPDX-License-Identifier: GPL-3.0-or-later
// Voice-over recordings from a sound server's microphone, as a user makes them: against a
// private PulseAudio server whose microphone the test feeds with beeps of known times, each
// beep lands in the file where it was taken, at every opening, and the file lasts from the
// start to the stop with what the microphone still held at the stop.

#include "PulseServer.h"
#include "RecordingTestSupport.h"
#include "TimedBeeps.h"

#include "recording/DeviceClock.h"
#include "recording/FFmpegDeviceProvider.h"
#include "recording/MediaRecord.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <optional>

using namespace recordingtest;
using recording::CaptureDevice;
using recording::DeviceClock;
using recording::FFmpegDeviceProvider;
using recording::MediaRecord;

namespace {

// Where a beep may land, off the time it was taken.
constexpr double kToleranceSeconds = 0.020;
constexpr int kBeepPeriodMs = 400;
// The microphone hands its sound over in pieces of this length, as a sound card does.
constexpr int kPieceMs = 5;

// The system's sound sources, and no cameras: nothing but the test's server is looked at.
FFmpegDeviceProvider::Listing microphonesOnly()
{
    return {[] { return QList<CaptureDevice>(); }, FFmpegDeviceProvider::systemListing().soundSources};
}

QStringList names(const QList<CaptureDevice>& devices)
{
    QStringList list;
    for (const CaptureDevice& device : devices)
        list.append(device.localizedDisplayName);
    return list;
}

double seconds(int64_t us)
{
    return double(us) / 1'000'000;
}

// Recordings made, each in an opening of its own.
constexpr int kOpenings = 3;
constexpr int kRecordMs = 1200;
// The stop comes this soon after a beep began: the microphone still holds the beep's start then
// (a sound server hands sound over in pieces of about 40 ms).
constexpr int kStopAfterBeepMs = 10;

class PulseRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(recordingFolder("Audio")).removeRecursively();
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    }

    PulseServer server;
};

}  // namespace

TEST_F(PulseRecordingTest, EachBeepLandsWhereItWasTakenAndTheFileLastsFromStartToStop)
{
    for (int opening = 0; opening < kOpenings; ++opening) {
        SCOPED_TRACE(opening);
        FFmpegDeviceProvider devices(microphonesOnly(), testsupport::makeScratchFolder("no-cameras"), 60'000);
        ASSERT_EQ(names(devices.devices()), QStringList({PulseServer::kMicrophoneDescription}))
            << "the server's microphone by its description, the speakers' monitor left out";
        // The microphone delivers until the engine is gone: a sound server's source that
        // delivers nothing keeps its reader waiting.
        std::optional<TimedBeeps> beeps;
        DelegateSpy spy;
        MediaRecord engine(&devices);
        engine.setDelegate(&spy);
        engine.setIsOnlyAudio(true);
        ASSERT_EQ(engine.selectedAudioDevice(), PulseServer::microphone());

        beeps.emplace(server.microphonePipe(), kPieceMs, kBeepPeriodMs);
        ASSERT_TRUE(beeps->isWriting());
        // The recording starts between two beeps, once the microphone has run for a while.
        QTest::qWait(600);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            const int64_t now = DeviceClock::now();
            return beeps->beepsBetween(now - 100'000, now + 100'000).empty();
        }));
        // The engine reads the clock first thing when asked to start or stop.
        const int64_t start = DeviceClock::now();
        engine.setRecording(true);
        // The stop comes shortly after a beep, once the recording is long enough.
        const int64_t longEnough = start + int64_t(kRecordMs) * 1000;
        const int64_t lastBeep = beeps->beepsBetween(longEnough, longEnough + int64_t(kBeepPeriodMs) * 1000).front();
        const int64_t stopAt = lastBeep + int64_t(kStopAfterBeepMs) * 1000;
        testsupport::waitUntil([&] { return DeviceClock::now() >= stopAt; }, kRecordMs + 2000);
        const int64_t stop = DeviceClock::now();
        engine.setRecording(false);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }, 10000));
        ASSERT_FALSE(spy.finished[0].has_value());
        ASSERT_EQ(spy.started.size(), 1);
        EXPECT_EQ(beeps->piecesDropped(), 0);
        SCOPED_TRACE(
            QStringLiteral("pieces written up to %1 ms late").arg(beeps->latestWriteUs() / 1000).toStdString());

        const std::vector<float> sound = soundOf(spy.started[0]);
        const double length = double(sound.size()) / 48000;
        EXPECT_NEAR(length, seconds(stop - start), kToleranceSeconds) << "the file lasts from the start to the stop";
        // Every beep taken between the start and the stop is where it was taken, and nothing else.
        std::vector<double> expected;
        for (const int64_t beep : beeps->beepsBetween(start, stop))
            expected.push_back(seconds(beep - start));
        ASSERT_EQ(beeps->beepsBetween(start, stop).back(), lastBeep);
        const std::vector<double> heard = beepStarts(sound);
        ASSERT_EQ(heard.size(), expected.size())
            << "heard at " << testing::PrintToString(heard) << ", taken at " << testing::PrintToString(expected);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(heard[i], expected[i], kToleranceSeconds) << "beep " << i;
    }
}
