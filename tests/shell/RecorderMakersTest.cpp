// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's recording commands open the real voice-over and camera windows on
// generated devices: a voice-over lands on the record track, a camera movie in the media list.

#include "MainWindowFixture.h"

#include "library/MediaResourceViewDateSource.h"
#include "model/project/CommonTrack.h"
#include "recording/AudioRecordWindowController.h"
#include "recording/ManualDeviceProvider.h"
#include "recording/RecordVideoWindowController.h"
#include "shell/RecorderMakers.h"
#include "support/TestEnvironment.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TimelineVoiceOver.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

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
