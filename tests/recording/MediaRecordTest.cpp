// SPDX-License-Identifier: GPL-3.0-or-later
// The capture engine on generated devices: selection rules, device changes, recordings and
// their files, reports and errors.

#include "RecordingTestSupport.h"

#include "model/core/FileHelpers.h"
#include "model/core/StringHelpers.h"
#include "recording/ManualDeviceProvider.h"
#include "recording/MediaRecord.h"
#include "support/LoggedLines.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cmath>

using namespace recordingtest;
using recording::CaptureDevice;
using recording::ManualDeviceProvider;
using recording::MediaRecord;
using recording::RecordingError;

namespace {

// The engine gets plain pointers to the provider and the spy, which the fixture owns. An engine is
// a local of the test body and so is destroyed before them.
class MediaRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Leftovers of an earlier test would spoil the checks that count the files in these
        // folders.
        for (const char* name : {"Record", "Audio"})
            QDir(recordingFolder(QLatin1String(name))).removeRecursively();
    }
    void TearDown() override { setFreeSpaceQuery({}); }

    std::unique_ptr<MediaRecord> makeEngine(const QList<CaptureDevice>& devices)
    {
        // This destroys the provider of an earlier call, so the engine made with it must be gone
        // by then.
        provider = std::make_unique<ManualDeviceProvider>(devices);
        auto engine = std::make_unique<MediaRecord>(provider.get());
        engine->setDelegate(&spy);
        return engine;
    }

    std::unique_ptr<ManualDeviceProvider> provider;
    DelegateSpy spy;
};

}  // namespace

TEST_F(MediaRecordTest, TwoSecondsOfPictureAndSoundMakeAnH264AndAacMovieOfThatLength)
{
    auto engine = makeEngine({camera(), microphone()});
    const auto [path, seconds] = recordFor(*engine, spy, 2000);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(spy.finished.size(), 1u);
    EXPECT_FALSE(spy.finished[0].has_value());
    EXPECT_EQ(QFileInfo(path).path(), recordingFolder("Record"));
    EXPECT_TRUE(QFileInfo(path).fileName().endsWith(".mov"));

    const auto streams = readMovie(path);
    // An ASSERT, because the lines below index both streams: picture first, then sound.
    ASSERT_EQ(codecsOf(streams), QStringList({"h264", "aac"}));
    // Compared with the length that recordFor measured and not with the 2000 ms asked for, so a
    // slow machine does not fail the test.
    EXPECT_NEAR(streams[0].seconds, seconds, 0.1);
    EXPECT_NEAR(streams[1].seconds, seconds, 0.1);
    EXPECT_LT(std::abs(streams[0].seconds - streams[1].seconds), 0.1);

    // Every report on the main thread, progress above 0, growing, at most ten a second.
    EXPECT_TRUE(spy.allOnMainThread);
    ASSERT_FALSE(spy.progress.empty());
    EXPECT_GT(spy.progress.front(), 0.0);
    EXPECT_TRUE(std::is_sorted(spy.progress.begin(), spy.progress.end()));
    // One report per 100 ms and two to spare: 2000 ms between start and finish allow 2000 / 100 +
    // 2 = 22.
    EXPECT_LE(spy.progress.size(), size_t((spy.finishedAtMs - spy.startedAtMs) / 100 + 2));
}

namespace {

// One row of the test below: the devices offered, what is selected, and the streams and folder
// expected.
struct SelectionCase {
    const char* name;
    QList<CaptureDevice> devices;
    // Runs after the constructor has made its own selection, so a row only needs to state what
    // differs from that.
    std::function<void(MediaRecord&)> select;
    QStringList codecs;
    const char* folder;
};

}  // namespace

TEST_F(MediaRecordTest, EachMediumKeepsItsCompressionWhateverTheOrderOfSelection)
{
    // The camcorder row relies on the constructor selecting the camcorder. It then asks for a
    // microphone as well, and the file must still hold a single sound stream.
    const std::vector<SelectionCase> cases = {
        {"camera then microphone",
         {camera(), microphone()},
         [](MediaRecord& engine) {
             engine.setSelectedVideoDevice(camera());
             engine.setSelectedAudioDevice(microphone());
         },
         {"h264", "aac"},
         "Record"},
        {"microphone then camera",
         {camera(), microphone()},
         [](MediaRecord& engine) {
             engine.setSelectedAudioDevice(microphone());
             engine.setSelectedVideoDevice(camera());
         },
         {"h264", "aac"},
         "Record"},
        {"camcorder",
         {camcorder(), microphone()},
         [](MediaRecord& engine) { engine.setSelectedAudioDevice(microphone()); },
         {"h264", "aac"},
         "Record"},
        {"sound only",
         {camera(), microphone()},
         [](MediaRecord& engine) {
             engine.setIsOnlyAudio(true);
             engine.setSelectedVideoDevice(std::nullopt);
         },
         {"aac"},
         "Audio"},
    };
    for (const SelectionCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Made inside the loop so that the engine is destroyed before the next makeEngine replaces
        // its provider.
        auto engine = makeEngine(test.devices);
        test.select(*engine);
        const QString path = recordFor(*engine, spy, 700).path;
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(QFileInfo(path).path(), recordingFolder(test.folder));
        EXPECT_EQ(codecsOf(readMovie(path)), test.codecs);
    }
}

TEST_F(MediaRecordTest, ConstructionSelectsTheFirstCameraAndMicrophoneAndSummarisesThem)
{
    // The kinds are mixed on purpose: the first of each kind is selected wherever it stands, and
    // the camcorder must move behind the cameras while still counting as a video device.
    auto engine = makeEngine({microphone("Mic A"), camera("Cam A"), camera("Cam B"), camcorder(), microphone("Mic B")});
    EXPECT_EQ(engine->videoDevices().size(), 3);
    EXPECT_EQ(engine->videoDevices().last().localizedDisplayName, "Test Camcorder");  // camcorders after cameras
    EXPECT_EQ(engine->audioDevices().size(), 2);
    EXPECT_EQ(engine->selectedVideoDevice()->localizedDisplayName, "Cam A");
    EXPECT_EQ(engine->selectedAudioDevice()->localizedDisplayName, "Mic A");
    EXPECT_TRUE(engine->hasRecordingDevice());
    EXPECT_FALSE(engine->selectedVideoDeviceProvidesAudio());

    // Splitting after the final line break yields an empty third part, which the last check uses
    // to prove that the break is there.
    const QStringList lines = engine->mediaFormatSummary().split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines, each ending in a line break
    EXPECT_TRUE(lines[0].contains("320 x 240")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("44100 Hz")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST_F(MediaRecordTest, WithoutAnyDeviceTheEngineStartsEmptyAndRefusesToRecord)
{
    auto engine = makeEngine({});
    EXPECT_FALSE(engine->hasRecordingDevice());
    EXPECT_TRUE(engine->mediaFormatSummary().isEmpty());
    engine->setRecording(true);
    EXPECT_FALSE(engine->isRecording());
    // The refusal shows at once in isRecording, but the delegate may hear of it later, so the test
    // waits for the report.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }));
    ASSERT_TRUE(spy.finished[0].has_value());
    EXPECT_EQ(spy.finished[0]->code, RecordingError::NoRecordingDevice);
    EXPECT_FALSE(spy.finished[0]->recordingSuccessfullyFinished);
    EXPECT_TRUE(spy.started.isEmpty());
}

TEST_F(MediaRecordTest, ABusyDeviceLeavesItsInputEmpty)
{
    // Created before the engine, because the constructor already tries the busy camera and logs
    // its name.
    testsupport::LoggedLines logged;
    auto engine = makeEngine({busyCamera(), microphone()});
    // A device that fails to open leaves only its own input empty; the microphone is still
    // selected.
    EXPECT_FALSE(engine->selectedVideoDevice().has_value());
    EXPECT_TRUE(engine->selectedAudioDevice().has_value());
    EXPECT_TRUE(logged.lines().join('\n').contains("Busy Camera"));
}

TEST_F(MediaRecordTest, ACamcorderDeselectsTheMicrophoneAndRefusesALaterOne)
{
    auto engine = makeEngine({camera(), microphone(), camcorder()});
    // Attached after construction, so the constructor's own selection of the microphone is not
    // counted.
    QSignalSpy audioChanges(engine.get(), &MediaRecord::selectedAudioDeviceChanged);
    ASSERT_TRUE(engine->selectedAudioDevice().has_value());
    engine->setSelectedVideoDevice(camcorder());
    EXPECT_TRUE(engine->selectedVideoDeviceProvidesAudio());
    EXPECT_FALSE(engine->selectedAudioDevice().has_value());
    EXPECT_EQ(audioChanges.count(), 1);

    // The request is dropped without an error, and the camcorder keeps its place. To use a
    // microphone, another video device must be selected first.
    engine->setSelectedAudioDevice(microphone());
    EXPECT_FALSE(engine->selectedAudioDevice().has_value());
    EXPECT_EQ(engine->selectedVideoDevice()->localizedDisplayName, "Test Camcorder");
    EXPECT_EQ(engine->mediaFormatSummary().count('\n'), 2);  // the camcorder's picture and sound
}

TEST_F(MediaRecordTest, UnpluggingTheSelectedCameraDeselectsItAndPluggingIsAnnounced)
{
    auto engine = makeEngine({camera(), microphone()});
    // The checks follow without a wait: deselecting, the new list and the delegate's report must
    // all be done when unplug returns.
    provider->unplug(camera().uniqueID);
    EXPECT_FALSE(engine->selectedVideoDevice().has_value());
    EXPECT_TRUE(engine->selectedAudioDevice().has_value());
    EXPECT_TRUE(engine->videoDevices().isEmpty());
    EXPECT_EQ(spy.devicesChanged, 1);

    provider->plug(camera("Other Camera"));
    EXPECT_EQ(spy.devicesChanged, 2);
    EXPECT_EQ(engine->videoDevices().size(), 1);
    EXPECT_FALSE(engine->selectedVideoDevice().has_value());  // a window chooses what to select
    EXPECT_TRUE(spy.allOnMainThread);
}

TEST_F(MediaRecordTest, StartingTwiceMakesOneFileAndStoppingWhileIdleDoesNothing)
{
    auto engine = makeEngine({camera(), microphone()});
    // A stop before any start must leave no trace; the counts below would show a report or a file
    // from it.
    engine->setRecording(false);
    engine->setRecording(true);
    // The second start is ignored while the first recording runs: one started report and one file.
    engine->setRecording(true);
    EXPECT_TRUE(engine->isRecording());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.progress.empty(); }));
    engine->setRecording(false);
    // The engine counts as idle as soon as it is told to stop, while the finished report may come
    // later.
    EXPECT_FALSE(engine->isRecording());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }));
    EXPECT_EQ(spy.started.size(), 1);
    EXPECT_EQ(moviesIn(recordingFolder("Record")).size(), 1);

    engine->setRecording(false);
    // Lets a queued report arrive before the counts are checked; without it a wrong second report
    // could go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.finished.size(), 1u);
    EXPECT_EQ(moviesIn(recordingFolder("Record")).size(), 1);
}

TEST_F(MediaRecordTest, RecordingsStartedInOneMillisecondGetTwoFiles)
{
    auto engine = makeEngine({camera(), microphone()});
    // No event loop runs between these three calls, so both recordings can start within one
    // millisecond and would then get the same name from the clock.
    engine->setRecording(true);
    engine->setRecording(false);
    engine->setRecording(true);
    // Only the current recording reports progress: the second is stopped once it wrote 0.2 s.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return spy.started.size() == 2 && !spy.progress.empty() && spy.progress.back() >= 0.2; }));
    engine->setRecording(false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return spy.finished.size() == 2; }));
    EXPECT_NE(spy.started[0], spy.started[1]);
    // The first stopped before (almost) anything reached it; the second plays.
    const auto longest =
        std::max(readMovie(spy.started[0]), readMovie(spy.started[1]), [](const auto& a, const auto& b) {
            // More streams win; with equal counts the longer first stream does. A file without
            // streams thus loses to one with two, and the empty check keeps a[0] valid when
            // neither has any.
            return a.size() < b.size() || (a.size() == b.size() && !a.empty() && a[0].seconds < b[0].seconds);
        });
    ASSERT_EQ(codecsOf(longest), QStringList({"h264", "aac"}));
    EXPECT_GT(longest[0].seconds, 0.05);
}

TEST_F(MediaRecordTest, ARecordingNeverOverwritesAFileNamedByTheSameTime)
{
    auto engine = makeEngine({camera(), microphone()});
    // Files named by the next five seconds' milliseconds stand where the clock points.
    const QString folder = recordingFolder("Record");
    // Read once, so the names form an unbroken run from now to now + 4999 ms.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int ms = 0; ms < 5000; ++ms) {
        taken.append(now.addMSecs(ms).toString("yyyy-MM-dd HH.mm.ss.zzz") + ".mov");
        ASSERT_TRUE(testsupport::writeFile(folder + "/" + taken.last(), "kept"));
    }
    const QString path = recordFor(*engine, spy, 300).path;
    ASSERT_FALSE(path.isEmpty());
    const QString name = QFileInfo(path).fileName();
    EXPECT_FALSE(taken.contains(name));
    // Cutting six characters removes "-1.mov": "05.678-1.mov" becomes "05.678", whose plain name
    // is in the list. A name without a suffix, "05.678.mov", becomes "05.6" and matches nothing,
    // which is right when the clock had already passed the prepared names.
    if (taken.contains(name.chopped(6) + ".mov")) {  // the clock's name was taken: the next free one
        EXPECT_TRUE(name.endsWith("-1.mov")) << name.toStdString();
    }
    // An overwritten file would no longer read "kept", so each of the 5000 is compared.
    for (const QString& kept : taken)
        ASSERT_EQ(testsupport::readFile(folder + "/" + kept), "kept") << kept.toStdString();
}

namespace {

// One way for a recording to end without being asked to, and the error code it must report.
struct InterruptionCase {
    const char* name;
    QList<CaptureDevice> devices;
    // Runs once the recording is under way.
    std::function<void(ManualDeviceProvider&)> interrupt;
    RecordingError::Code code;
};

}  // namespace

TEST_F(MediaRecordTest, AnInterruptedRecordingEndsWithAnErrorAndAPlayableFile)
{
    const std::vector<InterruptionCase> cases = {
        {"the microphone is unplugged",
         {camera(), microphone()},
         [](ManualDeviceProvider& devices) { devices.unplug(microphone().uniqueID); },
         RecordingError::DeviceDisconnected},
        {"the camera stops delivering",
         {endingCamera(3), microphone()},
         [](ManualDeviceProvider&) {},
         RecordingError::DeviceDisconnected},
        {"the disk fills up",
         {camera(), microphone()},
         [](ManualDeviceProvider&) {
             // Reports 1 << 20 = 1,048,576 as the free space for whichever path is asked about,
             // while the recording is already running.
             setFreeSpaceQuery([](const QString&) { return std::optional<qint64>(1 << 20); });
         },
         RecordingError::DiskFull},
    };
    for (const InterruptionCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Clears the reports of the case before, so that finished[0], started[0] and progress
        // belong to this one. The earlier engine is already destroyed here.
        spy = {};
        auto engine = makeEngine(test.devices);
        engine->setRecording(true);
        // The wait also ends on a finished report, since the ending camera stops without the
        // test's help and should not hold it until the time limit.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return (!spy.progress.empty() && spy.progress.back() > 0.8) || !spy.finished.empty(); }));
        test.interrupt(*provider);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }));
        EXPECT_FALSE(engine->isRecording());
        ASSERT_TRUE(spy.finished[0].has_value());
        EXPECT_EQ(spy.finished[0]->code, test.code);
        // An error with this flag set means that the file was still completed. The refused
        // recordings in the other tests report it as false.
        EXPECT_TRUE(spy.finished[0]->recordingSuccessfullyFinished);
        EXPECT_FALSE(spy.finished[0]->localizedDescription.isEmpty());
        const auto streams = readMovie(spy.started[0]);
        ASSERT_EQ(codecsOf(streams), QStringList({"h264", "aac"}));
        // A little below the 0.8 s of progress awaited above, as the streams need not end exactly
        // where the last report stood.
        EXPECT_GT(streams[0].seconds, 0.7);
        setFreeSpaceQuery({});
    }
}

TEST_F(MediaRecordTest, AFolderThatCannotBeMadeEndsTheRecordingBeforeItStarts)
{
    // SetUp has removed the folder, so a plain file can take its path and the folder cannot be
    // created.
    ASSERT_TRUE(testsupport::writeFile(recordingFolder("Record"), "a file in the folder's place"));
    auto engine = makeEngine({camera(), microphone()});
    engine->setRecording(true);
    EXPECT_FALSE(engine->isRecording());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }));
    EXPECT_EQ(spy.finished[0]->code, RecordingError::FolderNotWritable);
    EXPECT_FALSE(spy.finished[0]->recordingSuccessfullyFinished);
    EXPECT_TRUE(spy.started.isEmpty());
    // SetUp would not clear this away: QDir::removeRecursively does nothing where the path is not
    // a folder, and later recordings would fail.
    QFile::remove(recordingFolder("Record"));
}

TEST_F(MediaRecordTest, ClosingDuringARecordingFinishesItsFileAndJoinsEverything)
{
    // A camcorder alone gives both streams, so no microphone is needed for the h264 and aac
    // expected below.
    auto engine = makeEngine({camcorder()});
    engine->setRecording(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.progress.empty() && spy.progress.back() > 0.5; }));
    engine->closeRecording();
    EXPECT_FALSE(engine->isRecording());
    EXPECT_FALSE(engine->hasRecordingDevice());
    // The file is complete as soon as closeRecording returns.
    EXPECT_EQ(codecsOf(readMovie(spy.started[0])), QStringList({"h264", "aac"}));
    // Only the report may come after closeRecording has returned. It carries no error, because
    // closing counts as a normal stop and not as an interruption.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !spy.finished.empty(); }));
    EXPECT_FALSE(spy.finished[0].has_value());
}
