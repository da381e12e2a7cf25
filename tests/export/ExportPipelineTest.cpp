// SPDX-License-Identifier: GPL-3.0-or-later
// The export pipeline over the project's real timeline (a 2 s red clip with a tone) with fakes
// for power, desktop, sound, the dock and dialogs: a formats export end to end, the window
// icon kept while the dock follows the progress, a cancel confirmed during the conversion, a
// refused cancel, a failed conversion, the upload limit question and the upload file name,
// and the start's checks.

#include "ExportFakes.h"
#include "RenderFixtures.h"

#include "dialogs/IMHostInfo.h"
#include "engine/render/StreamSource.h"
#include "export/ConvertedFilesList.h"
#include "export/ExportKeys.h"
#include "export/ExportPipeline.h"
#include "export/ExportPipelineHost.h"
#include "export/ExportProgressWndController.h"
#include "export/ExportSizePage.h"
#include "export/ExportTaskRules.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace exporttest;

namespace {

// Runs the real export pipeline and converter on a short timeline and replaces just what surrounds
// them: a page that supplies the record and output path, a host that counts the calls it gets, and
// fakes that note requests to power, desktop, sound and dialogs. The fixture sets up clips,
// scratch folder, preferences and pipeline for each test. A test then calls ok(), which returns
// while the conversion is still running, waits for the end where one is due, and compares files,
// converted list, alerts and progress.
constexpr int kExportTimeout = 120'000;

// The length of the media file in seconds; 0 when it cannot be read.
double fileSeconds(const QString& path)
{
    // Must be null so that avformat_open_input allocates the context. On failure that call frees
    // it again, so the early return has nothing to close.
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return 0;
    // Reads some packets, which can supply a duration that the container's header does not give.
    avformat_find_stream_info(input, nullptr);
    // The duration counts in units of 1/AV_TIME_BASE, so 2,000,000 makes 2.0 seconds. An unknown
    // duration is negative and ends up as 0.
    const double seconds = input->duration > 0 ? double(input->duration) / AV_TIME_BASE : 0;
    avformat_close_input(&input);
    return seconds;
}

// Stands in for the page with plain members, so a test can change the record or the path right up
// to the call of ok().
class FakePage : public ExportSizePage {
public:
    MediaParameter getEncodeParam() const override { return record; }
    QString getOutputFullPath() const override { return outputPath; }
    double estimatedSize() const override { return size; }
    void setEstimatedSize(double megabytes) override { size = megabytes; }
    ExportRequest::DVD getDVDParam() const override { return {}; }

    MediaParameter record{"MP4 "_fcc, {"H264"_fcc, 320, 180, 25.0, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    QString outputPath;
    double size = 1.0;
};

class FakeHost : public ExportPipelineHost {
public:
    ExportType exportType() const override { return type; }
    ExportSizePage* exportPage() override { return &page; }
    QWidget* exportWindow() override { return nullptr; }
    // An empty text lets the start go on; another text stops it and is shown as a message.
    QString makeOutputFolderWritable() override { return folderMessage; }
    ExportRequest::Upload getUploadParam() const override
    {
        ExportRequest::Upload upload;
        upload.title = title;
        return upload;
    }
    void exportDidStart() override { ++started; }
    void exportDidFinish() override { ++finished; }
    // The comma notes the path and then answers false, so no upload follows and an upload export
    // ends after its conversion.
    bool uploadConvertedFile(const QString& path) override { return uploaded.append(path), false; }
    // Counts the question before it answers, so a test can also tell that it was not asked.
    bool verifyYoutubeIsAuthorized() override { return ++verified, signedIn; }

    ExportType type = ExportType::Formats;
    FakePage page;
    QString folderMessage;
    QString title;
    QStringList uploaded;
    bool signedIn = true;
    int verified = 0;
    int started = 0;
    int finished = 0;
};

class Pipeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        render::StreamSource::attach();
        // The timeline is shared between the tests, so it is set up anew here: clips left from
        // another test, such as the one that brings it to 901 s, would break the checks that rely
        // on 2 s.
        CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
        timeline.initService();
        const QString file = rendertest::mediaFile(QStringLiteral("red"), 440, 2000);
        const auto main = timeline.CommonTrackByType({TrackType::Video, 0});
        ASSERT_TRUE(main);
        // The one file gives two clips, its picture on the main video track and its sound on the
        // audio track belonging to it, both from 0 on.
        for (const auto& [track, kind] :
             {std::pair{main->trackPointerValue(), NLE_CLIP_VIDEO}, std::pair{main->audioITrack(), NLE_CLIP_AUDIO}}) {
            ComPtr<IClip> clip;
            ASSERT_EQ(timeline.service()->CreateClip(
                          NLEClipDescriptor{kind, rendertest::fileResource(file, 2000).get()}, clip.put()),
                      NLE_OK);
            ASSERT_EQ(track->AddClip(clip.get(), 0), NLE_OK);
        }
        // A new number for each test keeps files and lists apart, which matters where a test
        // expects an unused name or an empty folder.
        folder = testsupport::makeScratchFolder(QStringLiteral("pipeline/%1").arg(++run));
        // The copy has to be taken before the inserts below, as TearDown puts the whole map back.
        savedPreferences = g_dicPreferences;
        g_dicPreferences.insert(OutputPlistFilePathKey, folder + QStringLiteral("/lists/Output.plist"));
        g_dicPreferences.insert(PreOpenOutputFolderKey, true);
        g_dicPreferences.insert(PreYoutubeUploadFolderKey, folder + QStringLiteral("/upload"));
        // Only the upload folder is made here; the "out" folder of the formats export is not.
        QDir().mkpath(folder + QStringLiteral("/upload"));
        host.page.outputPath = folder + QStringLiteral("/out/My Video.mp4");
        pipeline = std::make_unique<ExportPipeline>(host, nullptr);
    }
    void TearDown() override
    {
        // The pipeline goes first, while the preferences and the folder it may still use are in
        // place.
        pipeline.reset();
        g_dicPreferences = savedPreferences;
        QDir(folder).removeRecursively();
    }

    QStringList listed() const
    {
        // Reads the list from disk through the preference the fixture set, so it shows what was
        // really written.
        return ConvertedFilesList(g_dicPreferences.value(OutputPlistFilePathKey).toString()).read();
    }
    bool waitForEnd() const
    {
        // Both conditions are needed: isExportFinished() is also true when an export was stopped
        // at its start, without the host being told. The host's count is not reset, so after a
        // first export it no longer holds up the wait.
        return testsupport::waitUntil([this] { return pipeline->isExportFinished() && host.finished > 0; },
                                      kExportTimeout);
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const ShownDialog& shown : dialogs.shown)
            texts.append(shown.message);
        return texts;
    }

    // The fakes and the host stand before the pipeline because members are destroyed in reverse
    // order: the pipeline refers to the host and must not outlive it.
    FakePower power;
    FakeDesktop desktop;
    FakeSound sound;
    FakeModalRunner dialogs;
    FakeHost host;
    std::unique_ptr<ExportPipeline> pipeline;
    QString folder;
    QVariantMap savedPreferences;
    // Static, since the test framework builds a new fixture object for each test and an ordinary
    // member would start at 0 again.
    static inline int run = 0;
};

TEST_F(Pipeline, FormatsExportOfATwoSecondTimelineEndToEnd)
{
    pipeline->ok();
    EXPECT_EQ(pipeline->taskType(), ExportTask::Converting);
    EXPECT_EQ(host.started, 1);
    EXPECT_TRUE(pipeline->progressWindow().isVisible());
    EXPECT_EQ(pipeline->progressWindow().taskDescription(), QStringLiteral("Converting(My Video.mp4)"));
    const ExportRequest& request = pipeline->request();
    EXPECT_EQ(request.shares.taskCount, 1);
    // A formats export has a single task, so its conversion takes up the whole progress bar.
    EXPECT_EQ(request.shares.convert, 100.0);
    EXPECT_EQ(request.currentTaskIndex, 1);
    const QString path = folder + QStringLiteral("/out/My Video.mp4");
    EXPECT_EQ(request.convertedFilePath, path);

    ASSERT_TRUE(waitForEnd());
    EXPECT_FALSE(pipeline->isExportTaskFailed());
    // The tolerance leaves room for whole frames at the end: at 25 frames a second one picture
    // lasts 0.04 s, so 0.1 s is two and a half pictures.
    EXPECT_NEAR(fileSeconds(path), 2.0, 0.1);
    EXPECT_EQ(listed(), QStringList{path});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Conversion is successful!")});
    EXPECT_TRUE(dialogs.shown.front().informative.isEmpty());
    EXPECT_EQ(desktop.revealed, QStringList{path});
    EXPECT_EQ(sound.played.size(), 1);
    EXPECT_FALSE(pipeline->progressWindow().isVisible());
    EXPECT_EQ(pipeline->progressWindow().progress(), 100.0);
    EXPECT_EQ(pipeline->taskType(), ExportTask::None);
    EXPECT_EQ(power.suspends + power.powerOffs, 0);

    // Ending again tells the host nothing more.
    pipeline->exportFinished();
    EXPECT_EQ(host.finished, 1);

    // A second export gets a free name beside the first.
    pipeline->ok();
    // waitForEnd() asks just for a count above 0, which the first export has already reached, so
    // this waits for the second call itself.
    ASSERT_TRUE(testsupport::waitUntil([this] { return host.finished == 2; }, kExportTimeout));
    // The first file still exists and keeps its name; the new one gets "-1" before the extension
    // and is added to the end of the list.
    EXPECT_EQ(listed(), (QStringList{path, folder + QStringLiteral("/out/My Video-1.mp4")}));
}

TEST_F(Pipeline, TheWindowIconStaysTheProgramsWhileTheDockFollowsTheExport)
{
    // Belongs to this test alone, and must be installed before ok() to catch the first progress
    // shown.
    FakeLauncher launcher;
    const QVariantMap settings = g_dicAppSetting;
    g_dicAppSetting.insert(QStringLiteral("DrawProgressOnDock"), true);
    QGuiApplication::setWindowIcon(IMHostInfo::icon());
    // The cache key stands for the icon's content, so comparing keys shows a replaced or repainted
    // icon without looking at pixels.
    const qint64 programIcon = QGuiApplication::windowIcon().cacheKey();
    bool iconKept = true;
    pipeline->ok();
    const bool ended = testsupport::waitUntil(
        [&] {
            // Joined with "and" at each poll, so a change that lasts for one poll is remembered
            // even if the icon is put back later.
            iconKept = iconKept && QGuiApplication::windowIcon().cacheKey() == programIcon
                       && pipeline->progressWindow().windowIcon().cacheKey() == programIcon;
            return pipeline->isExportFinished() && host.finished > 0;
        },
        kExportTimeout);
    // Restored before the ASSERT lines, as a failing one leaves the test at once and the changed
    // setting would reach later tests.
    g_dicAppSetting = settings;
    ASSERT_TRUE(ended);
    EXPECT_TRUE(iconKept);
    // Shown from 0 as the window comes up, rising with the conversion, taken off at the end.
    ASSERT_GE(launcher.shown.size(), 3);
    EXPECT_EQ(launcher.shown.first(), 0.0);
    EXPECT_EQ(launcher.shown.last(), -1.0);
    // Leaves out the final -1, which marks the clearing and would break the rising order. The rest
    // are fractions from 0 to 1, whereas the progress window counts in percent.
    const QList<double> shown = launcher.shown.mid(0, launcher.shown.size() - 1);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.last(), 0.5);
    EXPECT_LE(shown.last(), 1.0);
}

TEST_F(Pipeline, CancelConfirmedDuringAConversionLeavesNothing)
{
    pipeline->ok();
    ASSERT_EQ(pipeline->taskType(), ExportTask::Converting);
    // Copied before the cancel, so the check for a leftover file does not depend on what the
    // request holds afterwards.
    const QString path = pipeline->request().convertedFilePath;
    // The user presses Cancel and confirms.
    QTest::mouseClick(pipeline->progressWindow().btnCancel(), Qt::LeftButton);
    // No answer was queued, so the fake runner gave 1, which confirms. It answers at once, so the
    // decision has been made by the time the click returns.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.front().message, QStringLiteral("Warning:"));
    EXPECT_EQ(dialogs.shown.front().informative,
              QStringLiteral("Task is still in progress, are you sure to cancel it?"));
    EXPECT_TRUE(pipeline->progressWindow().taskCanceled());
    // The export ends once the converter has stopped: no export starts meanwhile, and the
    // window has nothing left to press.
    ASSERT_TRUE(pipeline->isStopping());
    EXPECT_FALSE(pipeline->isExportFinished());
    EXPECT_FALSE(pipeline->progressWindow().canCancel());
    // An ok() that comes while the converter is stopping must be ignored; the host's count stays
    // at 1.
    pipeline->ok();
    EXPECT_EQ(host.started, 1);
    ASSERT_TRUE(waitForEnd());
    testsupport::waitUntil([] { return false; }, 300);  // a late converter report changes nothing
    EXPECT_EQ(host.finished, 1);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(dialogs.shown.size(), 1);  // no result alert
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_TRUE(desktop.revealed.isEmpty());
    EXPECT_FALSE(pipeline->progressWindow().isVisible());
}

TEST_F(Pipeline, RefusedCancelResumesTheConversion)
{
    pipeline->ok();
    // Queued after ok(), so no dialog of the start can take it. The 0 refuses the cancel.
    dialogs.answers.push_back(0);
    QTest::mouseClick(pipeline->progressWindow().btnCancel(), Qt::LeftButton);
    EXPECT_FALSE(pipeline->progressWindow().taskCanceled());
    EXPECT_FALSE(pipeline->progressWindow().taskPaused());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(listed().size(), 1);
    // The last message, because the refused question is already in the list before it.
    EXPECT_EQ(messages().last(), QStringLiteral("Conversion is successful!"));
}

TEST_F(Pipeline, FailedConversionShowsTheFailureWithTheSupportLink)
{
    // A file where the output folder should be: the converter cannot write.
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/blocked"), "x"));
    // The path's parent is an ordinary file, so neither a folder nor an output file can be created
    // there. The start itself goes through and the failure comes out at the end of the export.
    host.page.outputPath = folder + QStringLiteral("/blocked/My Video.mp4");
    pipeline->ok();
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(pipeline->isExportTaskFailed());
    EXPECT_TRUE(listed().isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.front().message,
              QStringLiteral("The conversion is failed, please contact the Customer Service."));
    EXPECT_EQ(host.finished, 1);
}

TEST_F(Pipeline, UploadLimitQuestionsEndTheExportOnCancel)
{
    // The clip's resource says it lasts 899 s more: 901 s in all, over both limits.
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    ComPtr<IClip> clip;
    const QString file = rendertest::mediaFile(QStringLiteral("red"), 440, 2000);
    ASSERT_EQ(timeline.service()->CreateClip(
                  NLEClipDescriptor{NLE_CLIP_VIDEO, rendertest::fileResource(file, 899'000).get()}, clip.put()),
              NLE_OK);
    // Placed at 2000, right behind the fixture's clip, so the lengths add up without a gap. The
    // file is still the 2 s one; the length comes from the resource's 899,000.
    ASSERT_EQ(timeline.CommonTrackByType({TrackType::Video, 0})->trackPointerValue()->AddClip(clip.get(), 2000),
              NLE_OK);
    for (const ExportType type : {ExportType::Facebook, ExportType::YouTube}) {
        dialogs.shown.clear();
        host.type = type;
        // Answers the limit question with Cancel; the default answer of 1 would let the export go
        // on.
        dialogs.answers.push_back(0);
        // The host counts on through both rounds, so each compares with the number before its own
        // ok().
        const int finished = host.finished;
        pipeline->ok();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown.front().message.contains(type == ExportType::Facebook ? QStringLiteral("Facebook")
                                                                                        : QStringLiteral("YouTube")));
        EXPECT_EQ(dialogs.shown.front().buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        EXPECT_EQ(host.started, 0);
        EXPECT_EQ(host.finished, finished + 1);
        EXPECT_TRUE(pipeline->isExportFinished());
    }
    // The question comes before the conversion, so neither round may leave a file behind.
    EXPECT_TRUE(QDir(folder + QStringLiteral("/upload")).isEmpty());
}

TEST_F(Pipeline, UploadTitleBecomesASafeNameInTheUploadFolder)
{
    host.type = ExportType::YouTube;
    // The slashes become underscores and the dots at the front are dropped, which makes "_.._x"
    // out of "../../x": one file name that stays inside the upload folder.
    host.title = QStringLiteral("../../x");
    pipeline->ok();
    EXPECT_TRUE(dialogs.shown.isEmpty());  // 2 s is within the limits
    EXPECT_EQ(pipeline->progressWindow().taskDescription(), QStringLiteral("Converting(1/2)"));
    ASSERT_TRUE(waitForEnd());
    const QString path = folder + QStringLiteral("/upload/_.._x.mp4");
    EXPECT_EQ(host.uploaded, QStringList{path});
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(listed(), QStringList{path});
    EXPECT_EQ(pipeline->request().shares.taskCount, 2);
    // Conversion and upload are two tasks of equal share. The fake host turned the upload down, so
    // the progress stops at the half the conversion earned.
    EXPECT_EQ(pipeline->progressWindow().progress(), 50.0);
}

TEST_F(Pipeline, ASignedOutYoutubePageEndsTheExportBeforeItsConversion)
{
    host.type = ExportType::YouTube;
    host.signedIn = false;
    pipeline->ok();
    EXPECT_EQ(host.verified, 1);
    // The sign-in is asked for before the start is reported, so the host hears of an end without a
    // start.
    EXPECT_EQ(host.started, 0);
    EXPECT_EQ(host.finished, 1);
    EXPECT_TRUE(pipeline->isExportFinished());
    EXPECT_TRUE(QDir(folder + QStringLiteral("/upload")).isEmpty());

    host.type = ExportType::Facebook;
    pipeline->ok();
    EXPECT_EQ(host.verified, 1);  // only YouTube exports ask
    // Here the host's count is already 1, so the wait ends as soon as the pipeline itself reports
    // the finish.
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(host.uploaded.size(), 1);
}

TEST_F(Pipeline, UnwritableOutputFolderStopsTheStart)
{
    host.folderMessage = QStringLiteral("The folder cannot be written to.");
    pipeline->ok();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The folder cannot be written to.")});
    EXPECT_EQ(host.started, 0);
    // Unlike the signed-out case, this stop comes without a call to exportDidFinish(), so
    // waitForEnd() would run into its timeout here.
    EXPECT_EQ(host.finished, 0);
    EXPECT_TRUE(pipeline->isExportFinished());
}

}  // namespace
