// SPDX-License-Identifier: GPL-3.0-or-later
// The VIDEO_TS builder with the real spumux and dvdauthor, on 2 s clips made with FFmpeg.

#include "DvdFixtures.h"

#include "dvd/DVDNotices.h"
#include "dvd/TSFolderController.h"
#include "engine/media/DvdTitleSets.h"
#include "export/EncodeParam.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "support/ChildProcess.h"
#include "support/PrivateMounts.h"
#include "support/PrivateTemporaryFolder.h"
#include "support/SweepCases.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

namespace {

// Builds VIDEO_TS folders from short clips and checks the notices posted, the files left and the
// fate of the temporary work folders. A build test configures a controller, sets up a
// BuildReports, calls createTSfold and waits for a report other than DFBuildRunning. Notices are
// not told apart by controller, so a test runs one build at a time. The work folder is shared
// through static functions: tmpFolder() keeps its answer until removeTmpFolder(), which is why the
// later tests reset it around their private temporary folders. Those tests plant folders, run
// removeStaleTmpFolders and look at what survives.
constexpr int kBuildTimeoutMs = 60000;

// Every build progress notice posted while it lives.
class BuildReports {
public:
    BuildReports()
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            ExportDVDCreateTSFolderProgressNotification, {},
            [this](const platform::Notification& notification) {
                // A notice with a payload of another type gives null and is left out of `reports`,
                // though the check below still applies to it.
                if (const DFBuildProgress* report =
                        platform::TypedNotification<DFBuildProgress>::payloadOf(notification))
                    reports.append(*report);
                // Once false it stays false, so a single notice off the main thread is enough to
                // fail. It also turns false when a notice carries an object, which the name does
                // not tell.
                allOnMainThread = allOnMainThread && platform::isMainThread() && !notification.object.isValid();
            },
            &_context);
    }

    // Keeps only the reports that end a build, in order of arrival. Tests compare the whole list
    // with one element, so a second end fails as surely as a wrong one.
    QList<int> results() const
    {
        QList<int> ended;
        for (const DFBuildProgress& report : reports)
            if (report.result != DFBuildRunning)
                ended.append(report.result);
        return ended;
    }
    bool waitForEnd() const
    {
        return testsupport::waitUntil([this] { return !results().isEmpty(); }, kBuildTimeoutMs);
    }
    // -1 means that no report came at all, 0 that reports came but spumux made no progress, as in
    // a build without a menu.
    int highestSpumux() const
    {
        int most = -1;
        for (const DFBuildProgress& report : reports)
            most = std::max(most, report.spumux);
        return most;
    }

    // Has no lock, as it relies on notices arriving on the main thread, where the tests read it
    // between waits.
    QList<DFBuildProgress> reports;
    bool allOnMainThread = true;

private:
    // Handed over as the observer's context. The observer's lambda holds `this`, and nothing else
    // in the class ends the subscription.
    QObject _context;
};

EncodeParam paramsFor(DFVideoFormatType format)
{
    // The braces give the other fields their zero or default values, so only the norm depends on
    // the format.
    EncodeParam param{};
    param.video.dwNorm = format == DFVideoFormatNTSC ? kNormNTSC : kNormPAL;
    return param;
}

QString blankClip(DFVideoFormatType format)
{
    // A format other than NTSC gets the 576-line PAL clip.
    return platform::Bundle::mainBundle().pathForResource(format == DFVideoFormatNTSC ? QStringLiteral("blank720x480")
                                                                                      : QStringLiteral("blank720x576"),
                                                          QStringLiteral("mpg"));
}

void configure(TSFolderController& controller, const QStringList& videos, DFVideoFormatType format, int ratio,
               int menuType)
{
    controller.setEmptyMenuPath(blankClip(format));
    controller.setVideoPaths(videos);
    controller.setParamEncode(paramsFor(format));
    controller.setEumMenuType(menuType);
    controller.setEumRatio(ratio);
}

QStringList entries(const QString& folder)
{
    // Hidden entries are listed too, so unfinished output left under a dot name would be noticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

TEST(TSFolderController, ShipsBlankMenuClipsForBothStandards)
{
    for (const DFVideoFormatType format : {DFVideoFormatNTSC, DFVideoFormatPAL}) {
        ASSERT_FALSE(blankClip(format).isEmpty());
        // The compact form prints a stream on one line with its fields joined by "|". Only four
        // fields are asked for, so they stand side by side and one search ties size and shape to
        // the video stream.
        const QString probe = dvdtest::runTool(
            QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                        QStringLiteral("stream=codec_name,width,height,display_aspect_ratio"),
                                        QStringLiteral("-of"), QStringLiteral("compact"), blankClip(format)});
        // 720 by 480 is 1.5 and 720 by 576 is 1.25, so neither size is 4:3 by its pixels; the
        // shape has to be recorded in the stream itself.
        EXPECT_TRUE(probe.contains(QStringLiteral("codec_name=mpeg2video|width=720|height=%1|display_aspect_ratio=4:3")
                                       .arg(format == DFVideoFormatNTSC ? 480 : 576)))
            << probe.toStdString();
        EXPECT_TRUE(probe.contains(QStringLiteral("codec_name=ac3"))) << probe.toStdString();
    }
}

TEST(TSFolderController, BuildsAPlayableFolderOfTheStandardAndShapeAsked)
{
    // The last two columns are the values read back from the disc: 0 for NTSC and 1 for PAL, then
    // 3 for 16:9 and 0 for 4:3. They differ from `ratio`, where 0 is the wide shape, so the two
    // must not be swapped. Menu type 2 gives a menu, 0 none.
    const struct {
        const char* name;
        DFVideoFormatType format;
        int ratio;  // 0 16:9, else 4:3
        int menuType;
        int ifoStandard;
        int ifoAspect;
    } cases[] = {
        {"ntsc-wide", DFVideoFormatNTSC, 0, 2, 0, 3},
        {"pal-square", DFVideoFormatPAL, 1, 2, 1, 0},
        {"pal-wide-without-menu", DFVideoFormatPAL, 0, 0, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = testsupport::makeScratchFolder(QStringLiteral("build-") + QLatin1String(c.name));
        // A name that must never reach a control file or a command line.
        const QString clip = folder + QStringLiteral("/Title \"1\" | é <x>.mpg");
        ASSERT_TRUE(dvdtest::makeDvdClip(clip, c.format, c.ratio == 0 ? DFVideoAspect16x9 : DFVideoAspect4x3));
        const QString output = folder + QStringLiteral("/out/Untitled");

        TSFolderController controller;
        configure(controller, {clip}, c.format, c.ratio, c.menuType);
        BuildReports reports;
        controller.createTSfold(output);
        EXPECT_TRUE(reports.reports.isEmpty());  // it returned at once
        ASSERT_TRUE(reports.waitForEnd());
        testsupport::waitUntil([] { return false; }, 200);  // nothing follows the end

        EXPECT_EQ(reports.results(), QList<int>{DFBuildFinished});
        // The list above skips running reports, so a progress notice posted after the end would
        // only be caught here.
        EXPECT_EQ(reports.reports.last().result, DFBuildFinished);
        EXPECT_EQ(reports.reports.last().author, 100);
        // With a menu spumux must reach 100. Without one its figure stays at 0, and the -1 of an
        // empty log would fail.
        EXPECT_EQ(reports.highestSpumux(), c.menuType == 2 ? 100 : 0);
        EXPECT_GT(reports.reports.size(), 1);
        EXPECT_TRUE(reports.allOnMainThread);

        const QString videoTs = output + QStringLiteral("/VIDEO_TS");
        const QList<engine::DvdTitleSets::TitleSet> sets = engine::DvdTitleSets::validTitleSets(videoTs);
        // One title went in, so one title set numbered 1 is expected.
        ASSERT_EQ(sets.size(), 1);
        EXPECT_EQ(sets.first().number, 1);
        const std::optional<dvdtest::DiscAttributes> disc = dvdtest::readBackDisc(videoTs);
        ASSERT_TRUE(disc);
        EXPECT_EQ(disc->standard, c.ifoStandard);
        EXPECT_EQ(disc->aspect, c.ifoAspect);
        // On a DVD the VOB numbered 0 of a title set holds its menu, while the titles start at
        // VTS_01_1.VOB, so the file must be absent from the build without a menu.
        EXPECT_EQ(QFileInfo::exists(videoTs + QStringLiteral("/VTS_01_0.VOB")), c.menuType == 2);  // the menu
        // The test never creates "out" itself: the build has to make the missing parent, and may
        // leave nothing in it beside the result.
        EXPECT_EQ(entries(folder + QStringLiteral("/out")), QStringList{QStringLiteral("Untitled")});
        // tmpFolder() answers with a folder that exists, so an empty list means it was emptied and
        // not that it is missing.
        EXPECT_TRUE(entries(TSFolderController::tmpFolder()).isEmpty());
    }
}

TEST(TSFolderController, AMissingInputStartsNothing)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("missing"));
    const QString clip = folder + QStringLiteral("/title.mpg");
    ASSERT_TRUE(dvdtest::makeDvdClip(clip, DFVideoFormatNTSC, DFVideoAspect4x3));
    // The first row pairs a good title with a missing one, so one gap is enough to refuse the
    // build. An empty title list counts as missing input too.
    const struct {
        const char* name;
        QStringList videos;
        QString blank;
    } cases[] = {
        {"missing title", {clip, folder + QStringLiteral("/gone.mpg")}, blankClip(DFVideoFormatNTSC)},
        {"no title", {}, blankClip(DFVideoFormatNTSC)},
        {"missing blank clip", {clip}, folder + QStringLiteral("/blank.mpg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSFolderController controller;
        configure(controller, c.videos, DFVideoFormatNTSC, 1, 2);
        // Replaces the blank clip that configure() has just set, so it has to come after that
        // call.
        controller.setEmptyMenuPath(c.blank);
        BuildReports reports;
        controller.createTSfold(folder + QStringLiteral("/Untitled"));
        // The refusal is also posted after createTSfold has returned, as the reports of a real
        // build are.
        EXPECT_TRUE(reports.reports.isEmpty());
        ASSERT_TRUE(reports.waitForEnd());
        testsupport::waitUntil([] { return false; }, 100);
        EXPECT_EQ(reports.results(), QList<int>{DFBuildInputMissing});
        // Only the clip is left: a refused build must not even create its output folder.
        EXPECT_EQ(entries(folder), QStringList{QStringLiteral("title.mpg")});
    }
}

TEST(TSFolderController, AFailedToolLeavesNothingBehind)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("failing"));
    const QString notVideo = folder + QStringLiteral("/noise.mpg");
    // The file exists, so it passes as an input, but a run of one repeated byte has no 00 00 01
    // start code and hence no MPEG video for the tools. The expected result is therefore
    // DFBuildFailed and not DFBuildInputMissing.
    ASSERT_TRUE(testsupport::writeFile(notVideo, QByteArray(300000, '\x5a')));
    TSFolderController controller;
    configure(controller, {notVideo}, DFVideoFormatPAL, 1, 2);
    BuildReports reports;
    controller.createTSfold(folder + QStringLiteral("/Untitled"));
    ASSERT_TRUE(reports.waitForEnd());
    EXPECT_EQ(reports.results(), QList<int>{DFBuildFailed});
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("noise.mpg")});
    EXPECT_TRUE(entries(TSFolderController::tmpFolder()).isEmpty());
}

TEST(TSFolderController, StopKillsTheBuildAndRemovesItsOutput)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("stopped"));
    const QString clip = folder + QStringLiteral("/title.mpg");
    ASSERT_TRUE(dvdtest::makeDvdClip(clip, DFVideoFormatNTSC, DFVideoAspect16x9));
    TSFolderController controller;
    configure(controller, {clip}, DFVideoFormatNTSC, 0, 2);
    BuildReports reports;
    controller.createTSfold(folder + QStringLiteral("/Untitled"));
    controller.stop();
    // No wait comes before this check, so stop() has to post the notice itself before it returns.
    EXPECT_EQ(reports.results(), QList<int>{DFBuildStopped});
    // Leaves half a second in which the end of the killed tools could wrongly be reported as a
    // second result.
    testsupport::waitUntil([] { return false; }, 500);
    EXPECT_EQ(reports.results(), QList<int>{DFBuildStopped});
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("title.mpg")});
    EXPECT_TRUE(entries(TSFolderController::tmpFolder()).isEmpty());

    controller.stop();  // nothing runs: nothing more is posted
    EXPECT_EQ(reports.results().size(), 1);
}

TEST(TSFolderController, WorkFolderIsPrivateAndGoesAway)
{
    const QString work = TSFolderController::tmpFolder();
    ASSERT_FALSE(work.isEmpty());
    EXPECT_EQ(TSFolderController::tmpFolder(), work);
    // Mode 0700 masks to 0 here, while 0755 would leave both read bits and fail.
    EXPECT_EQ(QFileInfo(work).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    TSFolderController::removeTmpFolder();
    EXPECT_FALSE(QFileInfo::exists(work));
    // After a removal the next call makes a new folder under a new name, so a path kept from
    // before is of no more use.
    const QString next = TSFolderController::tmpFolder();
    EXPECT_NE(next, work);
    EXPECT_TRUE(QFileInfo(next).isDir());
}

// The start of a DVD work folder's name in the temporary folder.
QString workFolderPrefix()
{
    // Built anew at each call because the temporary path can change while the program runs; on
    // Unix it follows TMPDIR. The test below appends a process number, a dash and six characters,
    // or six characters alone for the older form.
    return QDir::tempPath() + QLatin1Char('/') + ProductFolderName + QStringLiteral("-DVDTempDir-");
}

// What a work folder holds while a DVD is made.
const QStringList kWorkFiles{QStringLiteral("Untitled/VIDEO_TS/VTS_01_1.VOB"),
                             QStringLiteral("build-Ab12Cd/title1.mpg")};

// At start-up the work folders earlier runs left are removed, with what they hold: one named
// for a process that has ended. A running process's folder stays (this one's, and another
// program's), and so does anything else of such a name: one without a process number (as
// earlier versions named them, or a user's), a link (not followed) and a plain file.
TEST(TSFolderController, StaleWorkFoldersGoAtStartUp)
{
    const testsupport::PrivateTemporaryFolder temporary(QStringLiteral("stale work folders"));
    const qint64 endedPid = testsupport::endedProcessId();
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    // processId() is 0 until the process has started, and the name of `runningRun` is built from
    // it.
    ASSERT_TRUE(running.waitForStarted());

    const QString prefix = workFolderPrefix();
    const QString endedRun = prefix + QStringLiteral("%1-Ended0").arg(endedPid);
    const QString oldVersion = prefix + QStringLiteral("Old000");
    const QString runningRun = prefix + QStringLiteral("%1-Runs00").arg(running.processId());
    const QString linkTarget = testsupport::makeScratchFolder(QStringLiteral("linked"));
    // The link and the plain file carry the number of the ended process, just as `endedRun` does,
    // so only their kind can keep them from being removed.
    const QString link = prefix + QStringLiteral("%1-L1nk00").arg(endedPid);
    const QString file = prefix + QStringLiteral("%1-F1le00").arg(endedPid);
    for (const QString& made : {endedRun, oldVersion, runningRun}) {
        ASSERT_TRUE(testsupport::writeFile(made + QStringLiteral("/Untitled/VIDEO_TS/VTS_01_1.VOB"), "x"));
        // All three folders get the same private mode, so the sweep can tell them apart only by
        // the names.
        ASSERT_EQ(::chmod(QFile::encodeName(made).constData(), 0700), 0);
    }
    ASSERT_TRUE(testsupport::writeFile(linkTarget + QStringLiteral("/kept"), "x"));
    ASSERT_TRUE(QFile::link(linkTarget, link));
    ASSERT_TRUE(testsupport::writeFile(file, "x"));
    // tmpFolder() keeps its answer until a removal. Without this line `current` could be a folder
    // made by an earlier test, outside the private temporary folder.
    TSFolderController::removeTmpFolder();
    const QString current = TSFolderController::tmpFolder();

    TSFolderController::removeStaleTmpFolders();

    EXPECT_FALSE(QFileInfo::exists(endedRun));
    EXPECT_TRUE(QFileInfo(oldVersion).isDir());
    EXPECT_TRUE(QFileInfo(runningRun).isDir());
    EXPECT_TRUE(QFileInfo(current).isDir());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Checked apart from the link, as the link could survive while a sweep that followed it had
    // emptied its target.
    EXPECT_TRUE(QFileInfo::exists(linkTarget + QStringLiteral("/kept")));
    EXPECT_TRUE(QFileInfo(file).isFile());

    running.kill();
    running.waitForFinished();
    // Done while `temporary` still exists, so the next test does not inherit a path inside a
    // folder that is gone.
    TSFolderController::removeTmpFolder();
}

// The folders that the sweep of work folders must tell from its own (testsupport::SweepCases):
// a user's folder of another letter case, one without a process number, one in use by another
// process, ... Only the leftover of a killed run goes.
TEST(TSFolderController, WorkFolderSweepTakesOnlyWhatIsProvablyItsOwn)
{
    const testsupport::PrivateTemporaryFolder temporary(QStringLiteral("work folder sweep"));
    // Takes the bare name prefix, as the folder is passed separately, unlike workFolderPrefix(),
    // which joins the two.
    const testsupport::SweepCases cases(temporary.path(), ProductFolderName + QStringLiteral("-DVDTempDir-"),
                                        kWorkFiles);
    TSFolderController::removeStaleTmpFolders();
    cases.expectSwept();
}

// A work folder where a file system is mounted, and one holding mounts: nothing on them goes.
TEST(TSFolderController, WorkFolderSweepEntersNoMountedFileSystem)
{
    // On true this process leaves before it plants a mount; the rest runs only where the answer is
    // false.
    if (testsupport::rerunWithPrivateMounts())
        return;
    const testsupport::PrivateTemporaryFolder temporary(QStringLiteral("work folder mounts"));
    testsupport::SweepCases cases(temporary.path(), ProductFolderName + QStringLiteral("-DVDTempDir-"), kWorkFiles);
    // The mounts have to be in place before the sweep, or it would meet plain folders only.
    cases.plantMounts();
    TSFolderController::removeStaleTmpFolders();
    cases.expectSwept();
}

// Another copy of the program sweeps the temporary folder while this one makes a DVD: a process
// as on another machine (with process numbers of its own, where this process's names none
// that runs). The work folder in use is locked, and stays whole.
TEST(TSFolderController, AWorkFolderInUseOutlivesTheSweepOfAnotherCopy)
{
    // The test runs in two roles. The child started further down finds a value here, sweeps and
    // leaves; the parent finds none and goes on to make the folder and check it.
    if (!testsupport::valueFromParent().isEmpty()) {
        TSFolderController::removeStaleTmpFolders();
        return;
    }
    const testsupport::PrivateTemporaryFolder temporary(QStringLiteral("work folder in use"));
    TSFolderController::removeTmpFolder();
    const QString work = TSFolderController::tmpFolder();
    ASSERT_TRUE(testsupport::writeFile(work + QStringLiteral("/Untitled/VIDEO_TS/VTS_01_1.VOB"), "title"));

    // unshare puts the child in a new process namespace, where numbering starts afresh; mapping
    // the user to root lets an ordinary user do so. The number in the folder's name then matches
    // no process the child can see, so it looks stale and only the lock can save it.
    testsupport::rerunWithValue(QStringLiteral("sweep"), {QStringLiteral("unshare"), QStringLiteral("--map-root-user"),
                                                          QStringLiteral("--pid"), QStringLiteral("--fork")});

    // Reading the content back shows that the file is whole, not merely that the folder is still
    // there.
    EXPECT_EQ(testsupport::readFile(work + QStringLiteral("/Untitled/VIDEO_TS/VTS_01_1.VOB")), "title");
    TSFolderController::removeTmpFolder();
    EXPECT_FALSE(QFileInfo::exists(work));
}

}  // namespace
