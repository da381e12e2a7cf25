// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-alone sound and camera recorders on generated devices: the microphone chosen by
// its remembered name, recordings into the owner's files, selection by name, the picture size
// limit and the alerts of interrupted recordings.

#include "RecordingTestSupport.h"

#include "platform/DialogService.h"
#include "platform/UserDefaults.h"
#include "recording/AudioRecord.h"
#include "recording/AudioRecordDelegate.h"
#include "recording/ManualDeviceProvider.h"
#include "recording/VideoRecord.h"
#include "recording/VideoRecordDelegate.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QThread>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace recordingtest;
using recording::AudioRecord;
using recording::CaptureDevice;
using recording::CaptureMediaType;
using recording::ManualDeviceProvider;
using recording::VideoRecord;

namespace {

// Drives the sound and camera recorders end to end on a device list the tests control, then checks
// both the calls made back to the owner and the files left on disk. Each test builds a device
// provider, a recorder on it and a spy that logs the recorder's callbacks. Recording runs on while
// the test waits, so a test polls the spy's lists until the expected entry shows up, and only then
// reads the movie. The fixture replaces the alert service and clears the remembered microphone
// before each test, since both are shared by the whole process.
const QString kDeviceKey = QStringLiteral("AudioRecorder_AudioDevice");

// Alerts written down instead of shown.
class AlertSpy : public platform::DialogService {
public:
    void showAlert(const platform::AlertText& alert) override { alerts.append(alert.message); }
    QString chooseFolder(const platform::PanelStart&) override { return {}; }
    QStringList alerts;
};

// Logs callbacks in order of arrival, so a test can check how many came as well as what they said.
// The lists have no lock: they rely on the callbacks coming on the thread that polls them.
class AudioSpy : public recording::AudioRecordDelegate {
public:
    void startRecordingToOutputFile(const QString& path) override
    {
        // Once false this stays false, so a single start reported from another thread is still
        // seen at the end of the test.
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        started.append(path);
    }
    void recordingProgress(double seconds, const QString&) override { progress.push_back(seconds); }
    void finishRecordingToOutputFile(bool failed) override { finished.push_back(failed); }
    void pausePlayer() override { ++pauses; }

    QStringList started;
    std::vector<double> progress;
    std::vector<bool> finished;
    int pauses = 0;
    bool onMainThread = true;
};

class VideoSpy : public recording::VideoRecordDelegate {
public:
    void startRecordingVideoToOutputFile() override { ++started; }
    void recordingVideoProgress(double seconds) override { progress.push_back(seconds); }
    void finishRecordingVideoForError(bool failed) override { finished.push_back(failed); }

    int started = 0;
    std::vector<double> progress;
    std::vector<bool> finished;
};

// Gives the size of the last video stream, or an invalid QSize when the file can't be opened or
// holds no video, so a comparison with a real size fails instead of crashing.
QSize pictureSizeOf(const QString& path)
{
    AVFormatContext* context = nullptr;
    QSize size;
    // A failed open frees the context itself, so this return has nothing to close.
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return size;
    if (avformat_find_stream_info(context, nullptr) >= 0) {
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            const AVCodecParameters* codec = context->streams[i]->codecpar;
            if (codec->codec_type == AVMEDIA_TYPE_VIDEO)
                size = QSize(codec->width, codec->height);
        }
    }
    // Also reached when the stream info could not be read, because the file is open by then.
    avformat_close_input(&context);
    return size;
}

class StandAloneRecordersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service is handed the address of a member, so TearDown has to uninstall it before
        // the fixture is destroyed.
        platform::DialogService::install(&alerts);
        // Recorders store the name they choose under this key, so a choice made in one test would
        // otherwise decide the microphone in the next.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(kDeviceKey);
        folder = testsupport::makeScratchFolder(QStringLiteral("recorders"));
    }
    void TearDown() override { platform::DialogService::install(nullptr); }

    AlertSpy alerts;
    QString folder;
};

}  // namespace

TEST_F(StandAloneRecordersTest, TheMicrophoneIsTheOneSelectedElseTheRememberedNameElseTheFirst)
{
    struct Case {
        const char* name;
        QString remembered;
        QString chosen;
    };
    // The order matters: "Desk Mic" comes first and is therefore the expected fallback.
    const QList<CaptureDevice> list = {microphoneAt(300, "Desk Mic"), microphoneAt(500, "USB Mic")};
    for (const Case& test :
         {Case{"nothing remembered", {}, "Desk Mic"}, Case{"a remembered name", "USB Mic", "USB Mic"},
          Case{"a name that is gone", "Old Mic", "Desk Mic"}}) {
        SCOPED_TRACE(test.name);
        // An empty name is stored as a null QVariant, which stands for nothing remembered, not for
        // a microphone with an empty name.
        platform::UserDefaults::standardUserDefaults().setObject(
            test.remembered.isEmpty() ? QVariant() : test.remembered, kDeviceKey);
        ManualDeviceProvider devices(list);
        AudioRecord recorder(&devices);
        ASSERT_TRUE(recorder.selectedAudioDevice().has_value());
        EXPECT_EQ(recorder.selectedAudioDevice()->localizedDisplayName, test.chosen);
        // The fallback is written back too: with "Old Mic" remembered and gone, the key holds
        // "Desk Mic" once the recorder exists.
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().objectForKey(kDeviceKey).toString(), test.chosen);

        // Unplugging it while idle chooses another without an alert.
        devices.unplug(recorder.selectedAudioDevice()->uniqueID);
        ASSERT_TRUE(recorder.selectedAudioDevice().has_value());
        // One of two devices is left, so the choice has to move: from "USB Mic" to "Desk Mic" in
        // the second case, the other way round in the others.
        EXPECT_NE(recorder.selectedAudioDevice()->localizedDisplayName, test.chosen);
        EXPECT_TRUE(alerts.alerts.isEmpty());
    }
}

TEST_F(StandAloneRecordersTest, TheSoundRecorderRecordsIntoTheOwnersFileAndReportsOnTheMainThread)
{
    ManualDeviceProvider devices({microphone()});
    AudioRecord recorder(&devices);
    AudioSpy spy;
    recorder.setDelegate(&spy);
    const QString path = folder + QStringLiteral("/narration/take one.mov");
    // The test does not make the "narration" folder itself, and the file name has a space in it.
    recorder.startWithPath(path);
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(recorder.outputFilePath(), path);
    // More than a second must be reported before stopping, as the length of the finished file is
    // checked against the same bound below.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.progress.empty() && spy.progress.back() > 1.0; }));
    recorder.stop();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }));
    EXPECT_EQ(spy.started, QStringList{path});
    EXPECT_TRUE(spy.onMainThread);
    EXPECT_EQ(spy.finished, std::vector<bool>{false});
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(recorder.willSaveFile());
    const auto streams = readMovie(path);
    ASSERT_EQ(codecsOf(streams), QStringList({"aac"}));
    EXPECT_GT(streams[0].seconds, 1.0);

    // A new file asked for while recording starts once the first is finished.
    recorder.startWithPath(folder + QStringLiteral("/a.mov"));
    // The spy's lists run on from the first recording: "take one" was start 1, "a" is start 2 and
    // "b" will be start 3.
    ASSERT_TRUE(testsupport::waitUntil([&] { return spy.started.size() == 2; }));
    recorder.startWithPath(folder + QStringLiteral("/b.mov"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return spy.started.size() == 3; }));
    EXPECT_EQ(spy.started.last(), folder + QStringLiteral("/b.mov"));
    // "take one" and "a" have finished by the time "b" starts, which shows that the two recordings
    // don't overlap.
    EXPECT_EQ(spy.finished.size(), 2u);
    // Closing clears the selection at once, while the end of "b" is reported later as the third
    // finish.
    recorder.closeDevice();
    EXPECT_FALSE(recorder.selectedAudioDevice().has_value());
    ASSERT_TRUE(testsupport::waitUntil([&] { return spy.finished.size() == 3; }));
    EXPECT_EQ(codecsOf(readMovie(folder + QStringLiteral("/a.mov"))), QStringList({"aac"}));
}

TEST_F(StandAloneRecordersTest, AnUnpluggedMicrophonePausesThePlayerAndIsAnnounced)
{
    ManualDeviceProvider devices({microphoneAt(300, "Desk Mic"), microphoneAt(500, "USB Mic")});
    AudioRecord recorder(&devices);
    AudioSpy spy;
    recorder.setDelegate(&spy);
    recorder.startWithPath(folder + QStringLiteral("/cut.mov"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.progress.empty() && spy.progress.back() > 0.5; }));
    devices.unplug(recorder.selectedAudioDevice()->uniqueID);
    // Checked without waiting: the pause and the switch to the other microphone happen inside the
    // unplug call.
    EXPECT_EQ(spy.pauses, 1);
    EXPECT_EQ(recorder.selectedAudioDevice()->localizedDisplayName, "USB Mic");
    // Waits for both the alert and the finish, so the test doesn't depend on which comes first.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alerts.alerts.isEmpty() && !spy.finished.empty(); }));
    EXPECT_EQ(alerts.alerts, QStringList{"The recording device had been disconnected, the recording was interrupted."});
    EXPECT_EQ(spy.finished, std::vector<bool>{false});  // what was recorded plays
    EXPECT_EQ(codecsOf(readMovie(folder + QStringLiteral("/cut.mov"))), QStringList({"aac"}));
}

TEST_F(StandAloneRecordersTest, AFileThatCannotBeMadeIsAnnouncedAndReportedAsFailed)
{
    ManualDeviceProvider devices({microphone()});
    AudioRecord recorder(&devices);
    AudioSpy spy;
    recorder.setDelegate(&spy);
    // An ordinary file stands where the recording's folder would have to be, so the folder can't
    // be made.
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/plain file"), "not a folder"));
    recorder.startWithPath(folder + QStringLiteral("/plain file/take.mov"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }));
    EXPECT_EQ(spy.finished, std::vector<bool>{true});
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(
        alerts.alerts[0],
        recording::RecordingError::make(recording::RecordingError::FolderNotWritable, false).localizedDescription);
}

TEST_F(StandAloneRecordersTest, TheCameraRecorderSelectsByNameAndRecordsAtMostItsVideoSize)
{
    const CaptureDevice wide =
        CaptureDevice::lavfi(CaptureMediaType::Video, "testsrc2=size=1280x720:rate=25,realtime", "Wide Camera");
    ManualDeviceProvider devices({camera(), wide, microphoneAt(300, "Desk Mic"), microphoneAt(500, "USB Mic")});
    VideoRecord recorder(&devices);
    // With nothing selected by name, the first camera is taken but the second of the two
    // microphones, unlike the sound recorder, which takes the first.
    EXPECT_EQ(recorder.selectedVideoInputDeviceName(), "Test Camera");
    EXPECT_EQ(recorder.selectedAudioInputDeviceName(), "USB Mic");
    EXPECT_EQ(recorder.videoSize(), QSize(960, 540));
    EXPECT_EQ(recorder.videoInputDevices().size(), 2);
    EXPECT_EQ(recorder.audioInputDevices().size(), 2);
    EXPECT_TRUE(recorder.setSelectedVideoInputDeviceName("Wide Camera"));
    // Selecting the device that is already selected counts as success too.
    EXPECT_TRUE(recorder.setSelectedVideoInputDeviceName("Wide Camera"));
    // An unknown name doesn't keep the earlier choice but leaves no microphone selected. "Desk
    // Mic" has to be selected again below for the movie to get its sound stream.
    EXPECT_FALSE(recorder.setSelectedAudioInputDeviceName("No Such Mic"));
    EXPECT_TRUE(recorder.selectedAudioInputDeviceName().isEmpty());
    EXPECT_TRUE(recorder.setSelectedAudioInputDeviceName("Desk Mic"));

    VideoSpy spy;
    recorder.setDelegate(&spy);
    const QString path = folder + QStringLiteral("/camera.mov");
    QElapsedTimer clock;
    clock.start();
    recorder.startVideoRecordToOutputFile(path);
    EXPECT_FALSE(recorder.isVideoRecording());
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.isVideoRecording(); }));
    // The clock was started before the request, so it covers the whole start delay; 20 ms are
    // allowed for timer inaccuracy.
    EXPECT_GE(clock.elapsed(), VideoRecord::kStartDelayMs - 20);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.progress.empty() && spy.progress.back() > 1.0; }));
    recorder.stopVideoRecord();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }));
    EXPECT_EQ(spy.started, 1);
    EXPECT_EQ(spy.finished, std::vector<bool>{false});
    EXPECT_EQ(codecsOf(readMovie(path)), QStringList({"h264", "aac"}));
    // The 1280x720 picture is scaled by 0.75 to fit the 960x540 limit, and keeps its shape.
    EXPECT_EQ(pictureSizeOf(path), QSize(960, 540));

    recorder.disableAudioRecord();
    EXPECT_TRUE(recorder.selectedAudioInputDeviceName().isEmpty());
    recorder.disableVideoRecord();
    EXPECT_TRUE(recorder.selectedVideoInputDeviceName().isEmpty());
}

TEST_F(StandAloneRecordersTest, AnUnpluggedCameraEndsTheRecordingWithAnAlert)
{
    ManualDeviceProvider devices({camera(), microphone()});
    VideoRecord recorder(&devices);
    VideoSpy spy;
    recorder.setDelegate(&spy);
    recorder.startVideoRecordToOutputFile(folder + QStringLiteral("/unplugged.mov"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.progress.empty() && spy.progress.back() > 0.5; }));
    // A fresh camera() is used only for its ID, which works as long as each call gives the same
    // one.
    devices.unplug(camera().uniqueID);
    EXPECT_TRUE(recorder.selectedVideoInputDeviceName().isEmpty());
    // The recorder stops counting as recording at once, though the finish is only reported later.
    EXPECT_FALSE(recorder.isVideoRecording());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alerts.alerts.isEmpty() && !spy.finished.empty(); }));
    EXPECT_EQ(alerts.alerts, QStringList{"The recording device had been disconnected, the recording was interrupted."});
    // An interrupted recording is announced but not reported as failed.
    EXPECT_EQ(spy.finished, std::vector<bool>{false});
}
