// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's recording commands open the real voice-over and camera windows on
// generated devices: a voice-over lands on the record track, a camera movie in the media list;
// with a sound server's microphone, the preview plays in step with the recording's clock.

#include "MainWindowFixture.h"
#include "PulseServer.h"
#include "TimedBeeps.h"

#include "library/MediaResourceViewDateSource.h"
#include "model/project/CommonTrack.h"
#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"
#include "recording/AudioRecordWindowController.h"
#include "recording/DeviceClock.h"
#include "recording/FFmpegDeviceProvider.h"
#include "recording/ManualDeviceProvider.h"
#include "recording/MediaRecord.h"
#include "recording/RecordVideoWindowController.h"
#include "shell/RecorderMakers.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TimelineVoiceOver.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

using recording::CaptureDevice;
using recording::CaptureMediaType;

CaptureDevice generatedCamera()
{
    return CaptureDevice::lavfi(CaptureMediaType::Video, "testsrc2=size=320x240:rate=25,realtime", "Test Camera");
}

CaptureDevice generatedMicrophone()
{
    return CaptureDevice::lavfi(CaptureMediaType::Sound, "sine=frequency=440:sample_rate=44100,arealtime",
                                "Test Microphone");
}

// Runs `steps` inside the modal run of the recorder that `open` starts, once it is on screen;
// the steps close it.
template <class Window>
bool whileRecorderIsUp(EditorWindows::Kind kind, const std::function<void(Window&)>& steps,
                       const std::function<void()>& open)
{
    // Polled rather than waited for: the command runs event loops of its own before the
    // recorder opens, and a wait here would sit on top of them.
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<Window*>(MainWndController::shareMainWndController().editorWindows().window(kind));
        if (!window || !window->isVisible())
            return;
        poll.stop();
        ran = window->isModal();
        steps(*window);
    });
    poll.start(50);
    open();
    return ran;
}

bool recordFor(recording::RecordingWindow& window, const QString& time)
{
    QTest::mouseClick(window.recordButton(), Qt::LeftButton);
    return testsupport::waitUntil([&] { return window.timeField()->text() == time; }, 10000);
}

// The system's sound sources (the test's sound server) and no cameras.
recording::FFmpegDeviceProvider::Listing microphonesOnly()
{
    return {[] { return QList<CaptureDevice>(); }, recording::FFmpegDeviceProvider::systemListing().soundSources};
}

class VoiceOverCommandTest : public LibraryWindowFixture {};
class CameraCommandTest : public LibraryWindowFixture {};

}  // namespace

TEST_F(VoiceOverCommandTest, TheVoiceOverCommandRecordsOntoTheRecordTrack)
{
    recording::ManualDeviceProvider devices({generatedMicrophone()});
    installRecorderMakers(controller(), &devices);
    controller().updateButtonState();
    EXPECT_TRUE(window().audioRecordButton()->isEnabled());
    EXPECT_TRUE(window().videoRecordButton()->isEnabled());
    place(ClipType::Video, 10000);
    postProjectChanged(true);

    bool recordingOnTimeline = false;
    const bool ran = whileRecorderIsUp<recording::AudioRecordWindowController>(
        EditorWindows::AudioRecorder,
        [&](recording::AudioRecordWindowController& recorder) {
            ASSERT_TRUE(recordFor(recorder, "00:00:01"));  // after the countdown
            recordingOnTimeline = controller().timelineViewController()->voiceOver().isAudioRecord();
            QTest::mouseClick(recorder.okButton(), Qt::LeftButton);
        },
        [] { QTest::mouseClick(window().audioRecordButton(), Qt::LeftButton); });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(recordingOnTimeline);
    EXPECT_EQ(controller().editorWindows().window(EditorWindows::AudioRecorder), nullptr);
    EXPECT_FALSE(controller().recorders().isAudioRecordBusy());
    EXPECT_TRUE(testsupport::waitUntil([] { return track(TrackType::Record, 0)->getAllClips().size() == 1; }));
}

// A voice-over from a sound server's microphone with the playhead at 2 s: the sound taken at
// t on the capture clock lands on the timeline at 2 s + (t - the recording's start), and the
// preview has the timeline there due at t, however long it took to get going (the clock the
// player plays by, read at moments over the recording, against the clock the recording
// counts from and the clip's place).
TEST_F(VoiceOverCommandTest, ThePictureAndTheSoundArePlacedFromTheSameStart)
{
    constexpr int64_t kPlayheadMs = 2000;
    constexpr double kToleranceSeconds = 0.020;
    recordingtest::PulseServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // The microphone delivers from before the window opens until the test ends.
    const recordingtest::TimedBeeps beeps(server.microphonePipe(), 5, 400);
    ASSERT_TRUE(beeps.isWriting());
    recording::FFmpegDeviceProvider devices(microphonesOnly(), testsupport::makeScratchFolder("no-cameras"), 60'000);
    installRecorderMakers(controller(), &devices);
    place(ClipType::Video, 10000);
    postProjectChanged(true);
    TimelineViewController& timeline = *controller().timelineViewController();
    timeline.playerSync().seekPlayerToPosition(kPlayheadMs, false);
    const MyPlayer& player = *controller().playerViewController()->player();

    int64_t recordingStartUs = 0;
    qint64 recordingPlace = -1;
    // How far the picture due at each moment is from the place of the sound taken then.
    std::vector<double> offsets;
    const bool ran = whileRecorderIsUp<recording::AudioRecordWindowController>(
        EditorWindows::AudioRecorder,
        [&](recording::AudioRecordWindowController& recorder) {
            QTest::mouseClick(recorder.recordButton(), Qt::LeftButton);
            ASSERT_TRUE(testsupport::waitUntil([&] { return timeline.voiceOver().isAudioRecord(); }, 10'000));
            recordingStartUs = recorder.engine().startedRecordingClockUs();
            recordingPlace = timeline.voiceOver().startTime();
            for (int sample = 0; sample < 10; ++sample) {
                const int64_t now = recording::DeviceClock::now();
                if (const std::optional<double> shown = player.positionAt(now)) {
                    const double soundPlace = double(recordingPlace) / 1000 + double(now - recordingStartUs) / 1e6;
                    offsets.push_back(*shown - soundPlace);
                }
                QTest::qWait(100);
            }
            QTest::mouseClick(recorder.okButton(), Qt::LeftButton);
        },
        [] { QTest::mouseClick(window().audioRecordButton(), Qt::LeftButton); });
    ASSERT_TRUE(ran);
    EXPECT_EQ(recordingPlace, kPlayheadMs);
    ASSERT_TRUE(testsupport::waitUntil([] { return track(TrackType::Record, 0)->getAllClips().size() == 1; }));
    EXPECT_EQ(track(TrackType::Record, 0)->getAllClips().front()->position(), kPlayheadMs);
    ASSERT_GE(offsets.size(), 5u) << "the preview played while recording";
    const auto farthest =
        std::max_element(offsets.begin(), offsets.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(std::abs(*farthest), kToleranceSeconds)
        << "the picture due against the sound's place (s): " << testing::PrintToString(offsets);
}

TEST_F(CameraCommandTest, TheCameraCommandsMovieJoinsTheMediaList)
{
    recording::ManualDeviceProvider devices({generatedCamera(), generatedMicrophone()});
    installRecorderMakers(controller(), &devices);
    controller().updateButtonState();
    MediaResourceViewDateSource& media = *controller().library().mediaResourceDataSource();
    const qsizetype before = media.items().size();

    const bool ran = whileRecorderIsUp<recording::RecordVideoWindowController>(
        EditorWindows::VideoRecorder,
        [&](recording::RecordVideoWindowController& recorder) {
            ASSERT_TRUE(recordFor(recorder, "00:00:01"));
            QTest::mouseClick(recorder.okButton(), Qt::LeftButton);
        },
        [] { QTest::mouseClick(window().videoRecordButton(), Qt::LeftButton); });
    EXPECT_TRUE(ran);
    ASSERT_TRUE(testsupport::waitUntil([&] { return media.items().size() == before + 1; }, 60'000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return media.recordResourceFile().isEmpty(); }, 60'000));
}
