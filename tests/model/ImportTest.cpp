// SPDX-License-Identifier: GPL-3.0-or-later
// Importing files onto the timeline and into the media list: the worker, the placement on the
// main thread, failures, cancel, queued imports, DVD files, library resources and statistics.

#include "MediaFixtures.h"
#include "SavedProject.h"
#include "TimelineFixture.h"

#include "engine/library/MediaListFile.h"
#include "model/project/CommonTimelineDelegate.h"
#include "model/import/DvdMedia.h"
#include "model/import/FileImport.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/import/ImportStatistics.h"
#include "model/import/RepairedCopies.h"
#include "model/clips/PIPClip.h"
#include "model/import/ResourceClips.h"
#include "platform/MainThread.h"
#include "platform/UsageStatistics.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

using enginetest::Media;
using enginetest::mediaFile;

namespace {

// What an import tells its delegate, and whether the progress came off the main thread and
// the end on it. `events` (shared by several delegates) records "<tag> <index>" per progress
// and "<tag> end".
class RecordingDelegate : public CommonTimelineDelegate {
public:
    explicit RecordingDelegate(QStringList* events = nullptr, QString tag = {}) : _events(events), _tag(std::move(tag))
    {
    }

    void timelineAddingFilesChangeProcess(const ImportProgress& progress) override
    {
        {
            std::lock_guard guard(_mutex);
            _progress.append(progress);
            // Starts as true and can only turn false, so a single report on the main thread is
            // remembered. It says nothing if no report came at all.
            _progressOffMain = _progressOffMain && !platform::isMainThread();
            if (_events)
                _events->append(_tag + QLatin1Char(' ') + QString::number(progress.index));
        }
        // Called after the lock is released. The callbacks hand work to the main thread, and
        // completions(), which is polled there, takes the same lock.
        if (onProgress)
            onProgress(progress);
    }
    void timelineAddingFilesComplete() override
    {
        std::lock_guard guard(_mutex);
        // Counted rather than flagged, so a second end for the same import would show.
        ++_completions;
        _completedOnMain = platform::isMainThread();
        if (_events)
            _events->append(_tag + QStringLiteral(" end"));
    }

    int completions() const
    {
        std::lock_guard guard(_mutex);
        return _completions;
    }
    QList<ImportProgress> progress() const
    {
        std::lock_guard guard(_mutex);
        return _progress;
    }
    // These two flags are read without the lock, so ask for them once the import has ended.
    bool progressOffMain() const { return _progressOffMain; }
    bool completedOnMain() const { return _completedOnMain; }

    // Runs on the import's worker after each progress report.
    std::function<void(const ImportProgress&)> onProgress;

private:
    mutable std::mutex _mutex;
    QList<ImportProgress> _progress;
    int _completions = 0;
    bool _progressOffMain = true;
    bool _completedOnMain = false;
    // Not owned and may be null. When set, the list has to outlive the delegate.
    QStringList* _events;
    QString _tag;
};

class ImportTest : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // Repaired copies from an earlier test would change the names given to new ones, such as
        // the "-1" suffix that some tests expect.
        QDir(DvdMedia::getTmpVOBRepairPath()).removeRecursively();
        folder = testsupport::makeScratchFolder(QStringLiteral("import"));
    }
    void TearDown() override
    {
        // The timeline is shared between tests, while the delegate is a member of this fixture.
        // Detaching it keeps the timeline from calling an object that is gone.
        timeline().setDelegate(nullptr);
        LibraryFixture::TearDown();
    }

    // Starts an import with `delegate` and waits for its end.
    static bool import(RecordingDelegate& delegate, const QStringList& files, TrackType trackType, int64_t position = 0,
                       int index = 0)
    {
        // The delegate is set before the files are added, because an import reports to the one
        // that was set when it was requested.
        timeline().setDelegate(&delegate);
        timeline().addFilesToTrack(files, {trackType, index}, position);
        // Waits for the first end this delegate has ever seen. A delegate that already finished
        // one import would return at once, so tests with several imports use a new one for each.
        return testsupport::waitUntil([&] { return delegate.completions() > 0; }, 60000);
    }
    bool import(const QStringList& files, TrackType trackType, int64_t position = 0, int index = 0)
    {
        return import(delegate, files, trackType, position, index);
    }
    // A copy of a generated file under another name.
    QString copyOf(Media media, const QString& name) const
    {
        QString path = folder + QLatin1Char('/') + name;
        // The name may contain a folder, as in "disc/TITLE.VOB", so the parent of the final path
        // is created and not just the scratch folder.
        QDir().mkpath(QFileInfo(path).path());
        // QFile::copy does not overwrite, so a file left from an earlier run has to go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(mediaFile(media), path));
        return path;
    }
    static QStringList namesOn(TrackType trackType, int index = 0)
    {
        QStringList names;
        for (const std::shared_ptr<CommonClip>& clip : timeline().allClipByTrackType({trackType, index}))
            names.append(clip->name());
        return names;
    }
    static int clipCount()
    {
        // Counts over all tracks, which also reveals a clip that landed on a track nobody
        // expected.
        int count = 0;
        for (const std::shared_ptr<CommonTrack>& track : timeline().allTrack())
            count += static_cast<int>(track->getAllClips().size());
        return count;
    }

    RecordingDelegate delegate;
    QString folder;
};

TEST_F(ImportTest, ThreeFilesLandEndToEndInFileOrderAsOneUndoStep)
{
    const QStringList files = {mediaFile(Media::Movie), mediaFile(Media::Picture), copyOf(Media::Movie, "second.mp4")};
    // Taken before the import, for comparison with the project after the undo.
    const SavedProject before(timeline());
    // The files are placed one after another while the group is open, so their edits end up in one
    // undo step.
    undoManager().beginUndoGrouping();
    ASSERT_TRUE(import(files, TrackType::Video));
    undoManager().endUndoGrouping();

    // The movie lasts 2000 and a picture gets 5000, so the second file starts at 2000 and the
    // third at 2000 + 5000 = 7000.
    EXPECT_EQ(spans(TrackType::Video), "0-2000 2000-7000 7000-9000");
    EXPECT_EQ(namesOn(TrackType::Video), (QStringList{"movie.mp4", "picture.png", "second.mp4"}));
    const ClipList clips = timeline().allClipByTrackType({TrackType::Video, 0});
    EXPECT_EQ(clips[0]->clipType(), ClipType::Video);
    EXPECT_EQ(clips[1]->clipType(), ClipType::Image);
    EXPECT_TRUE(std::static_pointer_cast<VideoClip>(clips[2])->audioClip());
    EXPECT_TRUE(timeline().missFiles().isEmpty());
    EXPECT_EQ(timeline().allResourcesByType(ResourceType::Video).size(), 3);
    expectConsistent();

    const QList<ImportProgress> progress = delegate.progress();
    ASSERT_EQ(progress.size(), 3);
    // The index counts from 0 in the order of the files, the count stays the full number, and the
    // name is the complete path as it was passed in.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(progress[i].index, i);
        EXPECT_EQ(progress[i].count, 3);
        EXPECT_EQ(progress[i].fileName, files[i]);
    }
    EXPECT_TRUE(delegate.progressOffMain());
    EXPECT_TRUE(delegate.completedOnMain());
    EXPECT_EQ(delegate.completions(), 1);

    // A single undo has to take back all three files.
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(ImportTest, FilesGoOnTheirTracksOneAfterAnother)
{
    struct Case {
        const char* name;
        QStringList files;
        TrackType trackType;
        int index;
        int64_t position;
        TrackType expectedTrack;
        const char* expectedSpans;  // on the expected track (the first picture-in-picture track)
        int clips;                  // on all tracks
    };
    // The expected spans follow from the lengths: 5000 for a picture, 2000 for the movie, 1500 for
    // the tone. Two pictures from 1000 therefore give 1000-6000 and 6000-11000. Track 5 does not
    // exist, so nothing is placed, yet the file is not listed as missing either.
    const QList<Case> cases = {
        {"pictures on picture-in-picture track 0",
         {mediaFile(Media::Picture), mediaFile(Media::StillGif)},
         TrackType::PIP,
         0,
         1000,
         TrackType::PIP,
         "1000-6000 6000-11000",
         2},
        {"picture on a picture-in-picture track beyond the list",
         {mediaFile(Media::Picture)},
         TrackType::PIP,
         5,
         0,
         TrackType::PIP,
         "",
         0},
        {"video on a picture-in-picture track",
         {mediaFile(Media::Movie)},
         TrackType::PIP,
         0,
         500,
         TrackType::PIP,
         "500-2500",
         1},
        {"sounds on the music track",
         {mediaFile(Media::Tone), copyOf(Media::Tone, "again.wav")},
         TrackType::Music,
         0,
         0,
         TrackType::Music,
         "0-1500 1500-3000",
         2},
        {"a sound dropped on the main track goes to the music track",
         {mediaFile(Media::Tone)},
         TrackType::Video,
         0,
         0,
         TrackType::Music,
         "0-1500",
         1},
    };
    for (const Case& c : cases) {
        // The clip counts are meant per case, so each one starts over with a fresh timeline.
        timeline().initService();
        RecordingDelegate caseDelegate;
        ASSERT_TRUE(import(caseDelegate, c.files, c.trackType, c.position, c.index)) << c.name;
        EXPECT_EQ(spans(c.expectedTrack), c.expectedSpans) << c.name;
        EXPECT_EQ(clipCount(), c.clips) << c.name;
        EXPECT_TRUE(timeline().missFiles().isEmpty()) << c.name;
        expectConsistent();
    }
}

TEST_F(ImportTest, PictureOnAPictureInPictureTrackKeepsItsShape)
{
    ASSERT_TRUE(import({mediaFile(Media::StillGif)}, TrackType::PIP));
    // value(0) gives a null pointer when the track is empty, so a failed placement ends in the
    // assertion below and not in a crash.
    const auto clip = std::dynamic_pointer_cast<PIPClip>(timeline().allClipByTrackType({TrackType::PIP, 0}).value(0));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->clipType(), ClipType::PIPImage);
    // Scales are shares of the frame. A width share w covers 544 * w pixels and needs half as many
    // in height, 272 * w, which is 272 / 306 = 0.889 of w as a share of the height.
    const QVariantMap start = clip->getMotionConfig();
    // 200x100 in a 544x306 frame: the height is the width times (100 * 544) / (200 * 306).
    EXPECT_NEAR(start.value(kPIPScaleHeightKey).toDouble() / start.value(kPIPScaleWidthKey).toDouble(),
                100.0 * 544 / (200.0 * 306), 1e-3);
}

TEST_F(ImportTest, SoundOnTheRecordTrackBecomesAVoiceThatOverwrites)
{
    place(ClipType::Record, 3000, 0);
    ASSERT_TRUE(import({mediaFile(Media::Tone)}, TrackType::Record, 1000));
    // The tone of 1500 covers 1000-2500 of the recording that ran from 0 to 3000. What remains of
    // it on both sides keeps its place; nothing is pushed along.
    EXPECT_EQ(spans(TrackType::Record), "0-1000 1000-2500 2500-3000");
    EXPECT_EQ(timeline().allClipByTrackType({TrackType::Record, 0}).at(1)->clipType(), ClipType::Record);
    // Unlike a sound dropped on the main track, this one is not sent on to the music track.
    EXPECT_EQ(spans(TrackType::Music), "");
    expectConsistent();
}

TEST_F(ImportTest, BrokenFilesAreReportedAndTheRestImported)
{
    const QString empty = folder + QStringLiteral("/empty.mp4");
    const QString noise = folder + QStringLiteral("/noise.mp4");
    const QString backup = folder + QStringLiteral("/VIDEO_TS.BUP");
    ASSERT_TRUE(testsupport::writeFile(empty, {}));
    ASSERT_TRUE(testsupport::writeFile(noise, QByteArray(40000, '\x5a')));
    ASSERT_TRUE(QFile::copy(mediaFile(Media::DvdTitle), backup));
    // One path for each way to fail: no such file, no bytes, bytes without meaning, a file cut
    // short, a folder, and the backup file of a DVD.
    QStringList broken = {
        folder + QStringLiteral("/missing.mp4"), empty, noise, mediaFile(Media::Truncated), folder, backup};
    if (geteuid() != 0) {  // the superuser reads any file
        const QString locked = copyOf(Media::Movie, "locked.mp4");
        // Only writing is allowed, so the file exists but cannot be opened for reading.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        broken.append(locked);
    }
    QStringList files = broken;
    // The good file stands between broken ones, so it is reached only if the import goes on after
    // a failure, and the files behind it show that failures after a success are still collected.
    files.insert(2, mediaFile(Media::Movie));
    ASSERT_TRUE(import(files, TrackType::Video));
    // The comparison includes the order: failures are listed in the order in which the files were
    // given.
    EXPECT_EQ(timeline().missFiles(), broken);
    for (const QString& path : broken)
        EXPECT_FALSE(timeline().missFileReasons().value(path).isEmpty()) << "no reason for " << path.toStdString();
    EXPECT_EQ(namesOn(TrackType::Video), QStringList{"movie.mp4"});
    EXPECT_EQ(delegate.completions(), 1);
    expectConsistent();
}

TEST_F(ImportTest, LockedFilesAreRefusedAndSequenceLikeNamesImported)
{
    // The %d is a plain part of this name and must not be taken as the number pattern of an image
    // sequence.
    const QString numbered = copyOf(Media::Movie, "clip%d.mp4");
    const QStringList locked = {mediaFile(Media::EncryptedMovie), mediaFile(Media::ScrambledTitle)};
    ASSERT_TRUE(import(QStringList{numbered} + locked, TrackType::Video));
    EXPECT_EQ(timeline().missFiles(), locked);
    EXPECT_EQ(namesOn(TrackType::Video), QStringList{"clip%d.mp4"});
}

TEST_F(ImportTest, CancelStopsBeforeTheNextFileAndKeepsWhatWasPlaced)
{
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files.append(copyOf(Media::Movie, QStringLiteral("take%1.mp4").arg(i)));
    delegate.onProgress = [](const ImportProgress& progress) {
        // The cancel comes while file 1 is being reported. That file is still placed, but file 2
        // is not begun, hence two clips and two reports out of four files.
        if (progress.index == 1)
            platform::runOnMainThread([] { timeline().cancelAddingFilesToTrack(); }, true);
    };
    ASSERT_TRUE(import(files, TrackType::Video));
    EXPECT_EQ(namesOn(TrackType::Video), (QStringList{"take0.mp4", "take1.mp4"}));
    EXPECT_EQ(delegate.progress().size(), 2);
    EXPECT_TRUE(timeline().missFiles().isEmpty());
    EXPECT_FALSE(timeline().isAddingFiles());
}

TEST_F(ImportTest, ANewProjectOrAnOpenStopsTheImportBeforeItsNextFile)
{
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files.append(copyOf(Media::Movie, QStringLiteral("take%1.mp4").arg(i)));
    // A file that does not exist ends the list. If the worker ran on to the end, it would appear
    // among the missing files, so the empty list below shows that it stopped.
    files.append(folder + QStringLiteral("/missing.mp4"));
    const QString damaged = folder + QStringLiteral("/damaged.nleproj");
    ASSERT_TRUE(testsupport::writeFile(damaged, "<nle-project version=\"1\"><tracks"));
    // Each replace returns true when it went as the case expects, which for the damaged project
    // means that opening it failed.
    const struct {
        const char* name;
        std::function<bool()> replace;
        // A new project drops what was already placed. A failed open keeps the current project,
        // with the clips placed so far and their undo steps.
        QStringList kept;  // what the project still shows of the import, with its undo steps
    } cases[] = {
        {"new project", [] { return timeline().clearTimeline(0); }, {}},
        {"failed open", [&] { return !timeline().loadFromFile(damaged); }, {"take0.mp4", "take1.mp4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the clips and undo steps that the previous case left.
        ASSERT_TRUE(timeline().clearTimeline(0));
        RecordingDelegate watcher;
        bool replaced = false;
        watcher.onProgress = [&](const ImportProgress& progress) {
            // By the report for index 2 the first two files are on the track. take2 is then under
            // way, and it must not be placed into whatever project comes out of the replacement.
            if (progress.index == 2)
                platform::runOnMainThread([&] { replaced = c.replace(); }, true);
        };
        ASSERT_TRUE(import(watcher, files, TrackType::Video));
        EXPECT_TRUE(replaced);
        // Runs what the worker may still have posted to the main thread, so a late placement would
        // show up in the checks below.
        QCoreApplication::processEvents();
        EXPECT_EQ(namesOn(TrackType::Video), c.kept);
        EXPECT_TRUE(timeline().missFiles().isEmpty());
        EXPECT_EQ(watcher.completions(), 1);
        EXPECT_FALSE(timeline().isAddingFiles());
        EXPECT_EQ(undoManager().canUndo(), !c.kept.isEmpty());
        expectConsistent();
    }
}

TEST_F(ImportTest, AnErrorInsideTheWorkerStillEndsTheImport)
{
    // Thrown on the worker, out of its own progress report and before the file is placed. The
    // import still has to report its end on the main thread, otherwise the wait below would run
    // into its time limit.
    delegate.onProgress = [](const ImportProgress&) { throw std::runtime_error("observer failed"); };
    ASSERT_TRUE(import({mediaFile(Media::Movie)}, TrackType::Video));
    EXPECT_TRUE(delegate.completedOnMain());
    EXPECT_EQ(clipCount(), 0);
    EXPECT_FALSE(timeline().isAddingFiles());
}

TEST_F(ImportTest, ShutDownStopsARunningImportAndDropsTheWaitingOnes)
{
    RecordingDelegate second;
    // Clips are placed on the main thread, and this test does not let it process events until
    // after the stop. So neither import has placed anything by then.
    timeline().setDelegate(&delegate);
    timeline().addFilesToTrack({mediaFile(Media::Movie), mediaFile(Media::Picture)}, {TrackType::Video, 0}, 0);
    timeline().setDelegate(&second);
    timeline().addFilesToTrack({mediaFile(Media::StillGif)}, {TrackType::Video, 0}, 0);
    FileImport::shared().stopAndWait();  // what releasing the project does first
    EXPECT_FALSE(timeline().isAddingFiles());
    QCoreApplication::processEvents();  // what the worker handed over is not placed or reported
    EXPECT_EQ(clipCount(), 0);
    // A stopped import does not report an end, unlike a cancelled one, so this test must not wait
    // for a completion.
    EXPECT_EQ(delegate.completions(), 0);
    EXPECT_EQ(second.completions(), 0);
}

TEST_F(ImportTest, AnImportRequestedMeanwhileWaitsForTheRunningOne)
{
    QStringList events;
    // Both delegates write into one list, which makes the order between the two imports visible
    // and not only the order within each.
    RecordingDelegate first(&events, QStringLiteral("first"));
    RecordingDelegate second(&events, QStringLiteral("second"));
    timeline().setDelegate(&first);
    timeline().addFilesToTrack({mediaFile(Media::Movie), mediaFile(Media::Picture)}, {TrackType::Video, 0}, 0);
    // Changing the delegate while the first import is pending must not redirect its reports: the
    // first one keeps the delegate it was requested with.
    timeline().setDelegate(&second);
    // Far beyond 7000, where the first two clips end, so this clip comes last on the track.
    timeline().addFilesToTrack({mediaFile(Media::StillGif)}, {TrackType::Video, 0}, 1'000'000);
    ASSERT_TRUE(testsupport::waitUntil([&] { return second.completions() > 0; }, 60000));
    EXPECT_EQ(events, (QStringList{"first 0", "first 1", "first end", "second 0", "second end"}));
    EXPECT_EQ(namesOn(TrackType::Video), (QStringList{"movie.mp4", "picture.png", "still.gif"}));
    EXPECT_EQ(first.completions(), 1);
}

TEST_F(ImportTest, LibraryImportFillsOnlyTheMediaList)
{
    const QString noise = folder + QStringLiteral("/noise.wav");
    ASSERT_TRUE(testsupport::writeFile(noise, QByteArray(4000, '\x11')));
    timeline().setDelegate(&delegate);
    timeline().addFilesToFileResourceManager({mediaFile(Media::Movie), noise, mediaFile(Media::SongWithCover)});
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.completions() > 0; }, 60000));
    EXPECT_EQ(clipCount(), 0);
    EXPECT_EQ(timeline().missFiles(), QStringList{noise});
    QStringList listed;
    for (const std::shared_ptr<CommonResource>& resource : timeline().allResourcesByType(ResourceType::Video))
        listed.append(QFileInfo(resource->filePath()).fileName());
    // The sound file with a cover picture is listed among the video resources, beside the movie.
    EXPECT_EQ(listed, (QStringList{"movie.mp4", "song.mp3"}));
    EXPECT_TRUE(QFileInfo::exists(ApplicationSupportFolder() + QStringLiteral("/AVFileResource.xml")));
}

TEST_F(ImportTest, LibraryResourcesGoOnTheirTracks)
{
    const std::shared_ptr<CommonResource> title = timeline().allResourcesByType(ResourceType::Title).value(0);
    const std::shared_ptr<CommonResource> effect = timeline().allResourcesByType(ResourceType::Effect).value(0);
    const std::shared_ptr<CommonResource> intro = timeline().allResourcesByType(ResourceType::IntroCredit).value(0);
    ASSERT_TRUE(title && effect && intro);

    // Both are dropped on the title track, but each goes to the track of its own kind, at the same
    // position and with a length of 5000.
    timeline().addReourcesToTrack({title, effect}, {TrackType::Title, 0}, 1000);
    EXPECT_EQ(spans(TrackType::Title), "1000-6000");
    EXPECT_EQ(spans(TrackType::Effect), "1000-6000");

    // The intro brings a background clip for the main track and a title of 5000 from 0. The
    // earlier title started at 1000, inside that span, so it moves to 5000 and keeps its length.
    timeline().addReourcesToTrack({intro}, {TrackType::Video, 0}, 0);
    const ClipList background = timeline().allClipByTrackType({TrackType::Video, 0});
    ASSERT_EQ(background.size(), 1);
    EXPECT_EQ(background.front()->clipType(), ClipType::Video);
    EXPECT_EQ(spans(TrackType::Title), "0-5000 5000-10000");  // the intro's title moves the other on, whole
    expectConsistent();
}

TEST_F(ImportTest, DvdTitlesAreDetectedAndRepairedIntoCopiesOfTheirOwn)
{
    ASSERT_TRUE(enginetest::hasDvdAuthor()) << "dvdauthor is not installed: no DVD folder to import";
    const QString dvd = enginetest::dvdFolder();
    ASSERT_FALSE(dvd.isEmpty());
    const QString vob = dvd + QStringLiteral("/VTS_01_1.VOB");
    // Two copies with the same name in different folders, without the information file beside
    // them. That is why they are not taken as DVD files below, and why their repaired copies
    // compete for one name.
    const QString first = folder + QStringLiteral("/a/VTS_01_1.VOB");
    const QString second = folder + QStringLiteral("/b/VTS_01_1.VOB");
    for (const QString& copy : {first, second}) {
        QDir().mkpath(QFileInfo(copy).path());
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(vob, copy));
    }
    EXPECT_TRUE(DvdMedia::vobFileISDVDFile(vob));
    EXPECT_FALSE(DvdMedia::vobFileISDVDFile(first));
    EXPECT_TRUE(DvdMedia::isIFOFileOK(dvd + QStringLiteral("/VTS_01_0.IFO")));
    // VIDEO_TS.IFO belongs to the disc as a whole and not to a title set, and it is not accepted
    // here.
    EXPECT_FALSE(DvdMedia::isIFOFileOK(dvd + QStringLiteral("/VIDEO_TS.IFO")));

    const QString ifo = dvd + QStringLiteral("/VTS_01_0.IFO");
    const QString backup = dvd + QStringLiteral("/VTS_01_0.BUP");
    // The information file leads to its title file, which is used where it lies. Only the loose
    // copies are repaired, and the backup file is refused.
    ASSERT_TRUE(import({first, second, ifo, backup}, TrackType::Video));
    EXPECT_EQ(timeline().missFiles(), QStringList{backup});
    const QString repairs = DvdMedia::getTmpVOBRepairPath();
    QStringList sources;
    for (const std::shared_ptr<CommonClip>& clip : timeline().allClipByTrackType({TrackType::Video, 0})) {
        ComPtr<INLEResource> resource;
        ASSERT_EQ(clip->clipPointerValue()->GetResource(resource.put()), NLE_OK);
        // Asks the engine's resource for its path, which tells the file really played. The clip's
        // own name would not distinguish a repaired copy from its source.
        sources.append(CommonResource::resourceWithPointer(resource.get())->filePath());
        EXPECT_NEAR(clip->duration(), 1000, 100);
    }
    EXPECT_EQ(sources, (QStringList{repairs + "/VTS_01_1.VOB", repairs + "/VTS_01_1-1.VOB", vob}));
    // Hidden files are listed too, so a hidden working file ending in .VOB would be noticed. In
    // this listing "-" sorts before ".", which puts the second copy first.
    EXPECT_EQ(QDir(repairs).entryList({"*.VOB"}, QDir::Files | QDir::Hidden),
              (QStringList{"VTS_01_1-1.VOB", "VTS_01_1.VOB"}));
}

// A title stored as three title files, imported by its first title file and by its
// information file: each clip lasts the whole title (LibraryRender plays it across the files).
TEST_F(ImportTest, ATitleSetOfThreeTitleFilesImportsWhole)
{
    const QString dvd = enginetest::splitTitleSet();
    ASSERT_FALSE(dvd.isEmpty());
    ASSERT_TRUE(
        import({dvd + QStringLiteral("/VTS_01_1.VOB"), dvd + QStringLiteral("/VTS_01_0.IFO")}, TrackType::Video));
    EXPECT_TRUE(timeline().missFiles().isEmpty());
    const QList<std::shared_ptr<CommonClip>> clips = timeline().allClipByTrackType({TrackType::Video, 0});
    ASSERT_EQ(clips.size(), 2);
    // 6000 is the length of the whole title. A clip made from the first of the three files alone
    // would be shorter.
    for (const std::shared_ptr<CommonClip>& clip : clips)
        EXPECT_NEAR(clip->duration(), 6000, 200);
}

// An information file whose folder is damaged is refused with what is damaged.
TEST_F(ImportTest, AnInformationFileOfADamagedDvdFolderIsRefusedWithWhatIsDamaged)
{
    ASSERT_TRUE(enginetest::hasDvdAuthor()) << "dvdauthor is not installed: no DVD folder to import";
    const QString dvd = enginetest::dvdFolder();
    ASSERT_FALSE(dvd.isEmpty());
    const QString damaged = folder + QStringLiteral("/damaged/VIDEO_TS");
    QDir().mkpath(damaged);
    for (const QString& name : QDir(dvd).entryList(QDir::Files)) {
        QFile::remove(damaged + QLatin1Char('/') + name);
        ASSERT_TRUE(QFile::copy(dvd + QLatin1Char('/') + name, damaged + QLatin1Char('/') + name));
    }
    // The backup is overwritten along with the information file, so neither of the two holds
    // usable data.
    for (const char* name : {"/VTS_01_0.IFO", "/VTS_01_0.BUP"})
        ASSERT_TRUE(testsupport::writeFile(damaged + QLatin1String(name), QByteArray(4096, '\x11')));
    QString error;
    // An empty path means refusal, and the reason comes back through the last argument.
    EXPECT_TRUE(DvdMedia::importablePath(damaged + QStringLiteral("/VTS_01_0.IFO"), nullptr, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("its DVD folder is damaged: VTS_01_0.IFO is damaged"));
}

TEST_F(ImportTest, AnUnchangedTitleFileIsRepairedOnce)
{
    const QString title = copyOf(Media::DvdTitle, "disc/TITLE.VOB");
    // Reads the folder anew at each call, so the same lambda serves before and after the title
    // file changes.
    const auto copies = [] { return QDir(DvdMedia::getTmpVOBRepairPath()).entryList({"*.VOB"}, QDir::Files); };
    RecordingDelegate first, second, third;
    ASSERT_TRUE(import(first, {title}, TrackType::Video));
    ASSERT_TRUE(import(second, {title}, TrackType::Video));
    EXPECT_EQ(copies(), QStringList{"TITLE.VOB"});
    EXPECT_EQ(namesOn(TrackType::Video), (QStringList{"TITLE.VOB", "TITLE.VOB"}));

    // A title file that changed since is repaired again.
    QFile source(title);
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    // Only the modification time moves, by 60 seconds; the content stays the same. That alone has
    // to count as a change.
    ASSERT_TRUE(source.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    source.close();
    ASSERT_TRUE(import(third, {title}, TrackType::Video));
    // The new copy gets its own name and the old one stays, as the clips of the first two imports
    // were made from it.
    EXPECT_EQ(copies(), (QStringList{"TITLE-1.VOB", "TITLE.VOB"}));
    EXPECT_TRUE(timeline().missFiles().isEmpty());
}

TEST_F(ImportTest, RepairedCopiesNothingRefersToAreRemovedAtStartUp)
{
    const QString repairs = DvdMedia::getTmpVOBRepairPath();
    ASSERT_TRUE(QDir().mkpath(repairs));
    const QString source = copyOf(Media::DvdTitle, "disc/SOURCE.VOB");
    QStringList copies;
    // Named after what refers to them: the media list, a project file, nothing but a repair
    // record, and nothing at all.
    for (const char* name : {"LISTED.VOB", "IN-PROJECT.VOB", "UNUSED.VOB", "LEFT-OVER.VOB"}) {
        copies.append(repairs + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(testsupport::writeFile(copies.back(), "copy"));
    }
    RepairedCopies::remember(source, copies[2]);  // the record of a copy that goes goes too
    const QString mediaList = ApplicationSupportFolder() + QStringLiteral("/AVFileResource.xml");
    QString error;
    ASSERT_TRUE(engine::MediaListFile::write(mediaList, {{copies[0], "listed"}}, &error));
    const QString project = folder + QStringLiteral("/trip.nleproj");
    ASSERT_TRUE(testsupport::writeFile(
        project, QStringLiteral("<nle-project version=\"1\"><resources>"
                                "<resource id=\"r1\" kind=\"0\" name=\"a\" path=\"%1\" identifier=\"\"/>"
                                "</resources></nle-project>")
                     .arg(copies[1])
                     .toUtf8()));
    const QString damaged = folder + QStringLiteral("/damaged.nleproj");
    ASSERT_TRUE(testsupport::writeFile(damaged, "<nle-project version=\"1\"><resources><resource"));
    // Kept so that it can be put back below, because g_dicPreferences is shared with the other
    // tests.
    const QVariant recent = g_dicPreferences.value(RecentlyOpenedProjectFilesKey);
    const auto existing = [&] {
        QStringList found;
        // A removed copy leaves an empty string in its place, so the list always has four entries
        // and shows which ones went.
        for (const QString& copy : copies)
            found.append(QFileInfo::exists(copy) ? QFileInfo(copy).fileName() : QString());
        return found;
    };

    // A recent project that cannot be read might refer to any of them: all stay.
    g_dicPreferences.insert(RecentlyOpenedProjectFilesKey, QVariantList{project, damaged, folder + "/gone.nleproj"});
    RepairedCopies::removeUnusedAtStartUp();
    EXPECT_EQ(existing(), (QStringList{"LISTED.VOB", "IN-PROJECT.VOB", "UNUSED.VOB", "LEFT-OVER.VOB"}));

    // Without the damaged project the clean-up goes ahead. A recent project that no longer exists
    // does not hold it back, unlike one that exists but cannot be read.
    g_dicPreferences.insert(RecentlyOpenedProjectFilesKey, QVariantList{project, folder + "/gone.nleproj"});
    RepairedCopies::removeUnusedAtStartUp();
    g_dicPreferences.insert(RecentlyOpenedProjectFilesKey, recent);
    EXPECT_EQ(existing(), (QStringList{"LISTED.VOB", "IN-PROJECT.VOB", QString(), QString()}));
    // The source itself still exists. Its record is gone because the copy it named was removed, so
    // a later import cannot be sent to a file that is not there.
    EXPECT_TRUE(RepairedCopies::copyOf(source).isEmpty());
}

// Records every count given to the usage statistics as "item key".
class RecordingStatistics : public platform::UsageStatistics {
public:
    // Both ways of counting go into one list, so the test does not depend on which of them the
    // import uses.
    void commIncreaseDataCollect(const QString& item, const QString& key) override { add(item, key); }
    void autoCreatedIncreaseDataCollect(const QString& item, const QString& key) override { add(item, key); }
    QStringList counts() const
    {
        std::lock_guard guard(_mutex);
        return _counts;
    }

private:
    void add(const QString& item, const QString& key)
    {
        std::lock_guard guard(_mutex);
        _counts.append(item + QLatin1Char(' ') + key);
    }
    // Mutable, so that the const counts() can lock it as well.
    mutable std::mutex _mutex;
    QStringList _counts;
};

TEST_F(ImportTest, StatisticsCountFailuresAndWhatWasImported)
{
    RecordingStatistics statistics;
    platform::UsageStatistics::install(&statistics);
    const QString noise = folder + QStringLiteral("/noise.mp4");
    const QString notes = folder + QStringLiteral("/notes.xyz");
    ASSERT_TRUE(testsupport::writeFile(noise, QByteArray(4000, '\x11')));
    ASSERT_TRUE(testsupport::writeFile(notes, "text"));
    const bool imported = import({mediaFile(Media::Movie), noise, notes}, TrackType::Video);
    // Uninstalled before the assertion on the result. A failed ASSERT leaves the test at once, and
    // the global pointer would then refer to a destroyed local object.
    platform::UsageStatistics::install(nullptr);
    ASSERT_TRUE(imported);
    const QStringList counts = statistics.counts();
    // Each entry has to occur exactly once, so a double count fails as well as a missing one. The
    // media count is 3 because it covers the files that failed too.
    for (const char* expected :
         {"import_fail_rate import_fail_count", "import_fail_format mp4", "import_fail_rate import_success_count",
          "import_video_format mp4", "import_video_Resolution 640X360", "import_video_Resolution_range less640_480",
          "import_video_duration less3min", "import_video_framerate 25.000000", "import_video_size less10M",
          "import_media_count 3"})
        EXPECT_EQ(counts.count(QString::fromLatin1(expected)), 1) << expected << "\n"
                                                                  << counts.join('\n').toStdString();
    EXPECT_EQ(counts.filter(QStringLiteral("import_fail_count")).size(), 1);  // .xyz is no media extension
}

TEST(ImportStatistics, Ranges)
{
    // An upper limit belongs to its range: 640 x 480 is still in the lowest one, and a single
    // pixel more in width moves it to the next.
    EXPECT_EQ(ImportStatistics::resolutionRange(640, 480), "less640_480");
    EXPECT_EQ(ImportStatistics::resolutionRange(641, 480), "between640_480_720_576");
    EXPECT_EQ(ImportStatistics::resolutionRange(1920, 1080), "between1280_720_1920_1080");
    // The height alone is enough to leave the range: 1088 exceeds 1080 although the width is still
    // 1920.
    EXPECT_EQ(ImportStatistics::resolutionRange(1920, 1088), "more1920_1080");
    EXPECT_EQ(ImportStatistics::durationRange(180000), "less3min");
    EXPECT_EQ(ImportStatistics::durationRange(180001), "between3_5min");
    EXPECT_EQ(ImportStatistics::durationRange(3600001), "more60min");
    EXPECT_EQ(ImportStatistics::bitRateRange(1000000), "less1000k");
    EXPECT_EQ(ImportStatistics::bitRateRange(20000001), "more20000k");
    // Sizes are counted in decimal units, so 10M is 10000000 bytes and 1024M is 1024000000.
    EXPECT_EQ(ImportStatistics::fileSizeRange(10000000), "less10M");
    EXPECT_EQ(ImportStatistics::fileSizeRange(1024000001), "more1024M");
}

TEST(ImportResource, SoundFilesWithCoverArtByExactExtension)
{
    // The last extension is compared as a whole and without regard to case.
    for (const char* yes : {"a.mp3", "b/c.MP3", "d.m4a", "e.wma"})
        EXPECT_TRUE(ResourceClips::isCoversAudioFile(QString::fromLatin1(yes))) << yes;
    // Fragments such as "p3" or "m4" would pass a mere substring search. "mp3" without a dot is a
    // file name and not an extension, and in "a.mp3.wav" only the last part counts.
    for (const char* no : {"a.p3", "a.mp", "a.m4", "mp3", "a.mp3.wav", "a.", ""})
        EXPECT_FALSE(ResourceClips::isCoversAudioFile(QString::fromLatin1(no))) << no;
}

}  // namespace
