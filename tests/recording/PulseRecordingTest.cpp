// SPDX-License-Identifier: GPL-3.0-or-later
// Voice-over recordings from a sound server's microphone, as a user makes them: against a
// private PulseAudio server whose microphone the test feeds with beeps of known times, each
// beep lands in the file where it was taken, at every opening, and the file lasts from the
// start to the stop with what the microphone still held at the stop. A microphone that stops
// delivering (its server gone, its source unloaded) is noticed: before a recording, Record opens
// it again or names it with the server's reason; during one, the recording ends at once with
// what it held, and nothing another device hears gets in.

#include "PulseServer.h"
#include "RecordingTestSupport.h"
#include "TimedBeeps.h"

#include "recording/DeviceClock.h"
#include "recording/FFmpegDeviceProvider.h"
#include "recording/MediaRecord.h"
#include "support/LoggedLines.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <cmath>
#include <numbers>
#include <optional>

using namespace recordingtest;
using recording::CaptureDevice;
using recording::DeviceClock;
using recording::FFmpegDeviceProvider;
using recording::MediaRecord;
using recording::RecordingError;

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

// The loudest `frequency` Hz tone in 20 ms stretches of 48 kHz `sound`: its amplitude (a
// Hann-windowed Goertzel filter, so that a beep of another pitch does not leak in).
double loudestTone(const std::vector<float>& sound, double frequency)
{
    constexpr size_t kStretch = 960;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / 48000);
    double loudest = 0;
    for (size_t first = 0; first + kStretch <= sound.size(); first += kStretch / 2) {
        double previous = 0;
        double beforePrevious = 0;
        for (size_t i = 0; i < kStretch; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / kStretch);
            const double current = window * sound[first + i] + coefficient * previous - beforePrevious;
            beforePrevious = previous;
            previous = current;
        }
        const double power =
            previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
        // The window's gain is one half: a tone of amplitude A gives A * kStretch / 4.
        loudest = std::max(loudest, std::sqrt(std::max(power, 0.0)) * 4 / kStretch);
    }
    return loudest;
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

// The server goes while the voice-over window is open, before Record: the engine hears that its
// microphone stopped delivering. Record then names it with the server's reason and makes no
// file; once the server is back, Record opens the microphone again and records it.
TEST_F(PulseRecordingTest, AMicrophoneWhoseServerWentIsNamedWithTheReasonOrOpenedAgain)
{
    testsupport::LoggedLines logged;
    FFmpegDeviceProvider devices(microphonesOnly(), testsupport::makeScratchFolder("no-cameras"), 60'000);
    DelegateSpy spy;
    MediaRecord engine(&devices);
    engine.setDelegate(&spy);
    engine.setIsOnlyAudio(true);
    ASSERT_EQ(engine.selectedAudioDevice(), PulseServer::microphone());

    server.stop();
    ASSERT_TRUE(testsupport::waitUntil([] {
        return !testsupport::LoggedLines::lines().filter(QStringLiteral("stopped delivering")).isEmpty();
    })) << testsupport::LoggedLines::lines().join('\n').toStdString();
    QTest::qWait(100);  // the engine hears of it on the main thread
    engine.setRecording(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }, 5000));
    engine.setRecording(false);
    ASSERT_TRUE(spy.finished[0].has_value());
    EXPECT_EQ(spy.finished[0]->code, RecordingError::DeviceUnavailable);
    EXPECT_TRUE(spy.finished[0]->localizedDescription.contains(PulseServer::kMicrophoneDescription))
        << spy.finished[0]->localizedDescription.toStdString();
    EXPECT_TRUE(spy.started.isEmpty());
    EXPECT_TRUE(moviesIn(recordingFolder("Audio")).isEmpty());

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const TimedBeeps beeps(server.microphonePipe(), kPieceMs, kBeepPeriodMs);
    const Recorded recorded = recordFor(engine, spy, 1200);
    ASSERT_EQ(spy.finished.size(), 2);
    EXPECT_FALSE(spy.finished[1].has_value());
    ASSERT_FALSE(recorded.path.isEmpty());
    EXPECT_GE(beepStarts(soundOf(recorded.path)).size(), 2) << "the microphone is heard again";
}

// The server goes and the next listing no longer shows its microphone (as while the voice-over
// window counts down to a recording): the recording asked for names the microphone and why,
// not merely that there is nothing to record from.
TEST_F(PulseRecordingTest, AMicrophoneGoneFromTheListIsNamedWhenARecordingIsAskedFor)
{
    constexpr int kListEveryMs = 200;
    FFmpegDeviceProvider devices(microphonesOnly(), testsupport::makeScratchFolder("no-cameras"), kListEveryMs);
    DelegateSpy spy;
    MediaRecord engine(&devices);
    engine.setDelegate(&spy);
    engine.setIsOnlyAudio(true);
    ASSERT_EQ(engine.selectedAudioDevice(), PulseServer::microphone());

    server.stop();
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine.audioDevices().isEmpty(); }));
    engine.setRecording(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }, 5000));
    ASSERT_TRUE(spy.finished[0].has_value());
    EXPECT_EQ(spy.finished[0]->code, RecordingError::DeviceUnavailable);
    EXPECT_TRUE(spy.finished[0]->localizedDescription.contains(PulseServer::kMicrophoneDescription))
        << spy.finished[0]->localizedDescription.toStdString();
    EXPECT_TRUE(spy.started.isEmpty());
}

// The microphone's source is unloaded during a recording while the speakers play a tone: the
// sound server does not move the recording to the speakers' monitor; the recording ends at the
// unplug with an alert naming the microphone, and keeps what the microphone gave until then.
TEST_F(PulseRecordingTest, AnUnpluggedMicrophoneEndsTheRecordingAtTheUnplugWithNothingOfAnotherDevice)
{
    // Far above the beeps' pitch, so that their edges do not sound like it; as loud as they are.
    constexpr int kTone = 5000;
    ASSERT_TRUE(server.control({QStringLiteral("load-module"), QStringLiteral("module-sine"),
                                QStringLiteral("sink=speakers"), QStringLiteral("frequency=%1").arg(kTone)}));
    FFmpegDeviceProvider devices(microphonesOnly(), testsupport::makeScratchFolder("no-cameras"), 60'000);
    std::optional<TimedBeeps> beeps;
    DelegateSpy spy;
    MediaRecord engine(&devices);
    engine.setDelegate(&spy);
    engine.setIsOnlyAudio(true);
    ASSERT_EQ(engine.selectedAudioDevice(), PulseServer::microphone());
    beeps.emplace(server.microphonePipe(), kPieceMs, kBeepPeriodMs);
    QTest::qWait(600);

    const int64_t start = DeviceClock::now();
    engine.setRecording(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.progress.empty() && spy.progress.back() > 1.0; }));
    beeps.reset();  // the pipe's writer goes first: the source is not written to once it is gone
    const int64_t unplugging = DeviceClock::now();
    ASSERT_TRUE(server.control({QStringLiteral("unload-module"), QStringLiteral("module-pipe-source")}));
    const int64_t unplugged = DeviceClock::now();
    const bool endedByItself = testsupport::waitUntil([&] { return !spy.finished.empty(); }, 3000);
    engine.setRecording(false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }, 10000));
    ASSERT_EQ(spy.started.size(), 1);
    const std::vector<float> sound = soundOf(spy.started[0]);
    EXPECT_LT(loudestTone(sound, kTone), 0.01) << "the speakers' tone is not in the recording";
    EXPECT_TRUE(endedByItself) << "the recording ends when the microphone goes";
    ASSERT_TRUE(spy.finished[0].has_value());
    EXPECT_EQ(spy.finished[0]->localizedDescription,
              RecordingError::deviceDisconnected(PulseServer::kMicrophoneDescription, true).localizedDescription);
    EXPECT_TRUE(spy.finished[0]->recordingSuccessfullyFinished);
    const double length = double(sound.size()) / 48000;
    EXPECT_GE(length, seconds(unplugging - start) - 0.1) << "what the microphone gave is kept";
    EXPECT_LE(length, seconds(unplugged - start) + 0.1) << "the file ends at the unplug";
}
