// SPDX-License-Identifier: GPL-3.0-or-later
// Adding material to the timeline through its controller, over the real model and the real
// import of generated media files: drops of files (real MIME data) and library resources,
// transitions, and a voice-over; undo steps, notices, Cancel and failures.

#include "ControllerFixture.h"
#include "MediaFixtures.h"
#include "SavedProject.h"

#include "dialogs/ImportProgressWndController.h"
#include "dialogs/InfoAlertController.h"
#include "dialogs/WindowSheet.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/import/FileImport.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "platform/DialogService.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"
#include "timeline/TrackView.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

using enginetest::Media;
using enginetest::mediaFile;
using namespace timelinetest;

namespace {

// Runs whole additions to the timeline, from a drop or a controller call to the placed clips, the
// notices, the undo steps and the preview's position. The fixture writes the import notices down
// as short strings, and onNotice lets a test act in the middle of an import. Imports finish later,
// so a test starts one, calls waitForImports() and then looks at the model. Many tests end by
// checking that the undo grouping level is back at zero, since a group left open would swallow the
// next edit. The constant is the longest wait for an import, in milliseconds.
constexpr int kImportTimeout = 60'000;

// Alerts are recorded, never shown.
class FakeDialogs : public platform::DialogService {
public:
    void showAlert(const platform::AlertText& alert) override
    {
        // The three texts are joined with bars so that a test can compare a whole alert as one
        // string.
        alerts.append(alert.message + QLatin1Char('|') + alert.informative + QLatin1Char('|') + alert.button);
    }
    QString chooseFolder(const platform::PanelStart&) override { return {}; }

    QStringList alerts;
};

class TimelineAddTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        LibraryFixture::startResourceLibrary();
        folder = testsupport::makeScratchFolder(QStringLiteral("timeline-add"));
        platform::DialogService::install(&dialogs);
        // Observing this controller as the sender keeps notices posted for other objects out of
        // the list.
        const QVariant sender = platform::notificationObject(&controller());
        for (const QString& name :
             {ImportFileDidStartNotification, ImportingFileNotification, ImportFileDidEndNotification}) {
            platform::NotificationCenter::defaultCenter().addObserver(
                name, sender, [this](const platform::Notification& notice) { noticed(notice); }, &observerContext);
        }
    }
    void TearDown() override
    {
        // The installed service points to a member of this fixture, so it is taken out before the
        // fixture goes away.
        platform::DialogService::install(nullptr);
        ControllerFixture::TearDown();
    }

    // Writes a notice as "start", as "file 0/2" with the index counted from zero, or as "end"
    // followed by the names of the failed files. A name that is not the start and a payload that
    // is not progress leave only the end notice, whose payload is read without a check.
    void noticed(const platform::Notification& posted)
    {
        if (posted.name == ImportFileDidStartNotification) {
            notices.append(QStringLiteral("start"));
        } else if (const ImportProgress* progress = platform::TypedNotification<ImportProgress>::payloadOf(posted)) {
            notices.append(QStringLiteral("file %1/%2").arg(progress->index).arg(progress->count));
        } else {
            QStringList failed;
            for (const QString& path : platform::TypedNotification<ImportEnded>::payloadOf(posted)->failedFiles)
                failed.append(QFileInfo(path).fileName());
            notices.append(QStringLiteral("end")
                           + (failed.isEmpty() ? QString() : QLatin1Char(' ') + failed.join(',')));
        }
        // The text is stored before the hook runs, so the hook can also look at the whole list. It
        // runs inside the notice's delivery.
        if (onNotice)
            onNotice(notices.last());
    }

    // The files dropped with real MIME data (file URLs) at `point` of the track area.
    void dropFiles(const QStringList& paths, const QPoint& point)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        // A drop is preceded by an enter and a move, as in a real drag, so the track area has seen
        // the material before it is released. The events are sent directly, so the MIME data on
        // the stack outlives them.
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&trackArea(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&trackArea(), &move);
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&trackArea(), &drop);
    }
    QPoint middleOfRow(TrackType trackType) const
    {
        for (const TrackView* row : rows()) {
            if (row->trackType() == trackType && !row->isHidden())
                return row->geometry().center();
        }
        // The failure does not stop the test; it goes on with the point (0, 0).
        ADD_FAILURE() << "no shown row of type " << toStored(trackType);
        return {};
    }
    bool waitForImports() const
    {
        const bool ended =
            testsupport::waitUntil([this] { return !controller().importer().isImporting(); }, kImportTimeout);
        // Runs after a timeout as well, so work still queued is handled before the test looks at
        // the result.
        settle();
        return ended;
    }
    // A file that is not media, under a media name.
    QString brokenMovie() const
    {
        QString path = folder + QStringLiteral("/broken.mp4");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a movie");
        return path;
    }
    QString copyOf(Media media, const QString& name) const
    {
        QString path = folder + QLatin1Char('/') + name;
        // QFile::copy() does not overwrite, so a copy left under this name would make it fail.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(mediaFile(media), path));
        return path;
    }
    // Lists the start times in the row's order, separated by spaces; an empty row gives an empty
    // string.
    static std::string positions(TrackType trackType, int index = 0)
    {
        std::string text;
        for (const std::shared_ptr<CommonClip>& clip : timeline().allClipByTrackType({trackType, index}))
            text += (text.empty() ? "" : " ") + std::to_string(clip->position());
        return text;
    }
    // The time the preview was last asked to show, in ms.
    qint64 lastSeek() const { return preview.loads.isEmpty() ? -1 : std::llround(preview.loads.last().seek * 1000); }

    FakeDialogs dialogs;
    QString folder;
    QObject observerContext;
    QStringList notices;
    std::function<void(const QString&)> onNotice;
};

TEST_F(TimelineAddTest, ADropImportsAtThePlayheadWithItsNoticesInOrderAndUndoTakesItBack)
{
    place(ClipType::Video, 10'000);
    rebuild();
    previewShowsTimelineAt(3000);
    const SavedProject before(timeline());
    // The new clip starts at the time of the playhead's pixel, which may differ a little from the
    // preview's 3000 ms. The expected position is therefore read from the geometry, and checked
    // below to lie within 40 ms.
    const qint64 playheadTime = controller().geometry().findTimeByPositionPixel(playheadPixel());

    // The text file is left out before counting: the notices speak of two files, and it is not
    // among the failed ones.
    dropFiles({mediaFile(Media::Picture), brokenMovie(), folder + "/notes.txt"}, middleOfRow(TrackType::PIP));
    EXPECT_FALSE(g_noteFlushTimelineInterface) << "the views wait for the end";
    ASSERT_TRUE(waitForImports());

    EXPECT_EQ(notices, (QStringList{"start", "file 0/2", "file 1/2", "end broken.mp4"}));
    EXPECT_EQ(positions(TrackType::PIP), std::to_string(playheadTime));
    EXPECT_LE(std::abs(playheadTime - 3000), 40);
    // A view for the new clip shows that the rebuild held back during the import has taken place.
    EXPECT_NE(viewOf(timeline().allClipByTrackType({TrackType::PIP, 0}).first()), nullptr) << "rebuilt at the end";
    EXPECT_EQ(lastSeek(), playheadTime) << "the preview shows the new clip's start";
    EXPECT_TRUE(g_noteFlushTimelineInterface);
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    InfoAlertController* alert = InfoAlertController::sharedAlertController();
    // The alert is a shared object attached to the controller's window as a sheet, so it is closed
    // here before the test goes on.
    ASSERT_TRUE(alert->isVisible()) << "the failed file is listed over the window";
    EXPECT_EQ(alert->textvDetails()->toPlainText(), "broken.mp4 \u2014 It is not a media file the editor can read.");
    EXPECT_EQ(WindowSheet::attachedSheet(&controller()), alert);
    QTest::mouseClick(alert->btnFirst(), Qt::LeftButton);
    // Closing the sheet must give the keyboard back to the track area.
    EXPECT_EQ(trackArea().window()->focusWidget(), &trackArea());

    undoManager().undo();
    // One undo must restore the whole project as it was saved before the drop, not just remove the
    // clip.
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    // The playhead returns to the exact 3000 ms and not to the time of its pixel.
    EXPECT_EQ(lastSeek(), 3000) << "undo puts the playhead back";
}

// The alert lists each refused file with why it was refused: a damaged DVD folder with what
// is damaged in it, and the file's own trouble otherwise.
TEST_F(TimelineAddTest, TheAlertSaysWhyEachFileWasRefused)
{
    ASSERT_TRUE(enginetest::hasDvdAuthor()) << "dvdauthor is not installed: no DVD folder to import";
    const QString dvd = enginetest::dvdFolder();
    ASSERT_FALSE(dvd.isEmpty());
    // Copies the DVD's files into a folder of their own, so that each kind of damage stands alone
    // and the original stays whole.
    const auto damagedCopy = [&](const QString& name) {
        const QString copy = folder + QLatin1Char('/') + name + QStringLiteral("/VIDEO_TS");
        QDir().mkpath(copy);
        for (const QString& file : QDir(dvd).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(dvd + QLatin1Char('/') + file, copy + QLatin1Char('/') + file));
        return copy;
    };
    const QString truncated = damagedCopy(QStringLiteral("truncated"));
    // The file keeps its name but is cut to 300 bytes, so its contents no longer hold together.
    ASSERT_TRUE(QFile::resize(truncated + QStringLiteral("/VTS_01_0.IFO"), 300));
    const QString linked = damagedCopy(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::remove(linked + QStringLiteral("/VTS_01_1.VOB")));
    // The link leads to an intact file, so its contents could be read; it is refused for being a
    // link.
    ASSERT_TRUE(QFile::link(dvd + QStringLiteral("/VTS_01_1.VOB"), linked + QStringLiteral("/VTS_01_1.VOB")));
    const QString partMissing = damagedCopy(QStringLiteral("part-missing"));
    ASSERT_TRUE(QFile::remove(partMissing + QStringLiteral("/VTS_01_1.VOB")));
    const QString empty = folder + QStringLiteral("/empty.mp4");
    // Opening a temporary QFile for writing creates the file, and its destruction closes it again
    // with no bytes in it.
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    const QString loop = folder + QStringLiteral("/loop.mp4");
    // A link to itself can never be resolved, which the system reports as too many levels of
    // links.
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString pipe = folder + QStringLiteral("/pipe.mp4");
    // Opening a pipe for reading normally blocks until somebody writes to it, so it has to be
    // recognised by its type before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const struct {
        QString path;
        QString line;
    } refusals[] = {
        {truncated + "/VTS_01_0.IFO", "VTS_01_0.IFO — Its DVD folder is damaged: VTS_01_0.IFO is damaged."},
        {linked + "/VTS_01_0.IFO",
         "VTS_01_0.IFO — Its DVD folder is damaged: VTS_01_1.VOB is not a plain file of the folder."},
        {partMissing + "/VTS_01_0.IFO", "VTS_01_0.IFO — Its DVD folder is damaged: VTS_01_1.VOB is missing or empty."},
        {brokenMovie(), "broken.mp4 — It is not a media file the editor can read."},
        {empty, "empty.mp4 — It is empty."},
        {folder + "/gone.mp4", "gone.mp4 — It is not there."},
        {loop, "loop.mp4 — It cannot be read: Too many levels of symbolic links."},
        {pipe, "pipe.mp4 — It is not a plain file."},
    };
    QStringList files, lines;
    for (const auto& refusal : refusals) {
        files.append(refusal.path);
        lines.append(refusal.line);
    }
    // All eight go in as one drop, so the alert must also list them in the order they were
    // dropped.
    dropFiles(files, middleOfRow(TrackType::Video));
    ASSERT_TRUE(waitForImports());

    InfoAlertController* alert = InfoAlertController::sharedAlertController();
    ASSERT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->txtMessage()->text(), "Loading completed. 8 files failed to load!");
    // Carriage returns are taken out first, so the comparison depends on the words and line breaks
    // alone.
    EXPECT_EQ(alert->textvDetails()->toPlainText().remove(QLatin1Char('\r')).toStdString(),
              lines.join(QLatin1Char('\n')).toStdString());
    QTest::mouseClick(alert->btnFirst(), Qt::LeftButton);
}

TEST_F(TimelineAddTest, TwoQuickDropsAreTwoUndoSteps)
{
    place(ClipType::Video, 10'000);
    rebuild();
    previewShowsTimelineAt(1000);
    dropFiles({mediaFile(Media::Picture)}, middleOfRow(TrackType::PIP));
    // The playhead moves before the second drop, so the two clips are meant for different places
    // in the same row.
    previewShowsTimelineAt(8000);
    // The second drop follows without waiting for the first import to end.
    dropFiles({copyOf(Media::Picture, "second.png")}, middleOfRow(TrackType::PIP));
    ASSERT_TRUE(waitForImports());

    // The second "start" comes after the first "end": the imports run one after the other and do
    // not mix their notices.
    EXPECT_EQ(notices, (QStringList{"start", "file 0/1", "end", "start", "file 0/1", "end"}));
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    EXPECT_EQ(timeline().allClipByTrackType({TrackType::PIP, 0}).size(), 2);
    undoManager().undo();
    // One clip must remain after the first undo; a shared undo step would have removed both.
    EXPECT_EQ(timeline().allClipByTrackType({TrackType::PIP, 0}).size(), 1);
    undoManager().undo();
    EXPECT_EQ(timeline().allClipByTrackType({TrackType::PIP, 0}).size(), 0);
}

TEST_F(TimelineAddTest, CancelKeepsWhatWasPlaced)
{
    // Enough files that the import is still running when the sheet hears of the second.
    constexpr int kFiles = 8;
    QStringList files = {mediaFile(Media::Movie)};
    // The list starts with one file, so the copies are named copy-1 to copy-7 and no two paths are
    // the same.
    while (files.size() < kFiles)
        files.append(copyOf(Media::Movie, QStringLiteral("copy-%1.mp4").arg(files.size())));
    const QString picture = mediaFile(Media::Picture);  // made now: making it later would hold up the notices
    onNotice = [this](const QString& notice) {
        // The index counts from zero, so this is the second of the eight files. Cancel is clicked
        // from inside the notice, while the import is still under way.
        if (notice == QStringLiteral("file 1/%1").arg(kFiles)) {
            ImportProgressWndController* sheet = controller().importer().progressSheet();
            ASSERT_TRUE(sheet && sheet->isVisible());
            QTest::mouseClick(sheet->btnCancelLoad(), Qt::LeftButton);
        }
    };
    controller().addFiles(files, {TrackType::Video, 0}, TimelineViewDelegate::kAtPlayhead);
    controller().addFiles({picture}, {TrackType::Video, 0},
                          TimelineViewDelegate::kAtPlayhead);  // waits; dropped by Cancel
    ASSERT_TRUE(waitForImports());

    const ClipList placed = timeline().allClipByTrackType({TrackType::Video, 0});
    // How many files get in before Cancel takes effect depends on timing, so only the limits are
    // checked: at least one and fewer than eight.
    EXPECT_GE(placed.size(), 1);
    EXPECT_LT(placed.size(), kFiles);
    for (const std::shared_ptr<CommonClip>& clip : placed)
        EXPECT_NE(viewOf(clip), nullptr);
    // A single "start" shows that the waiting second request was dropped and never begun.
    EXPECT_EQ(notices.filter("start").size(), 1);
    // Files skipped by Cancel are not failures, so the end notice names none.
    EXPECT_EQ(notices.last(), "end");
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    EXPECT_TRUE(g_noteFlushTimelineInterface);
}

TEST_F(TimelineAddTest, StoppingTheImportMidwayReturns)
{
    onNotice = [](const QString& notice) {
        // The hook blocks the thread that delivers the notices until the import has stopped. If
        // the import were waiting for that same thread, neither would go on and the test would
        // hang.
        if (notice == "file 0/3")
            FileImport::shared().stopAndWait();
    };
    controller().addFiles({mediaFile(Media::Movie), copyOf(Media::Movie, "b.mp4"), copyOf(Media::Movie, "c.mp4")},
                          {TrackType::Video, 0}, TimelineViewDelegate::kAtPlayhead);
    EXPECT_TRUE(testsupport::waitUntil([this] { return notices.contains("file 0/3"); }, kImportTimeout));
    settle();
    EXPECT_FALSE(FileImport::shared().isRunning());
}

TEST_F(TimelineAddTest, AFileDroppedOnAClipsEndGetsThatEndTime)
{
    const auto clip = place(ClipType::Video, 2000);
    rebuild();
    // QRect::right() is the last pixel of the clip, so one more is the first pixel after it.
    const int edge = viewOf(clip)->geometry().right() + 1;
    // If plain conversion of the pixel already gave 2000, the result below would not prove that
    // the clip's own end time was used.
    ASSERT_NE(controller().geometry().pixelToModeTime(edge), 2000) << "the zoom must put the edge off the grid";
    controller().addFiles({mediaFile(Media::Picture)}, {TrackType::PIP, 0}, edge);
    ASSERT_TRUE(waitForImports());
    EXPECT_EQ(positions(TrackType::PIP), "2000");
}

TEST_F(TimelineAddTest, ANewTransitionIsHalfTheShorterNeighbourInWholeFramesAndAtMostFourSeconds)
{
    struct Case {
        int64_t first;
        int64_t second;
        int64_t expected;  // 0: refused
    };
    // Half of 100 is 50, cut to one 40 ms frame. Half of 10 000 is 5000, held at 4000. Half of
    // 3000 is 1500, or 37.5 frames, cut to 37 frames or 1480 ms. A neighbour of 80 ms on either
    // side is refused, although its half is a whole frame.
    const Case cases[] = {{100, 5000, 40}, {10'000, 10'000, 4000}, {10'000, 3000, 1480}, {80, 5000, 0}, {5000, 80, 0}};
    for (const Case& c : cases) {
        // Run before each case so that the clips of the previous one do not count as neighbours.
        timeline().initService();
        const auto first = videoClip(c.first);
        ASSERT_TRUE(track(TrackType::Video)->addClip(first, 0));
        // The second clip starts exactly where the first ends, so the two are neighbours without a
        // gap.
        ASSERT_TRUE(track(TrackType::Video)->addClip(videoClip(c.second), c.first));
        rebuild();
        controller().addTransitionResources({transitionResource("Dissolve")}, 0);
        EXPECT_EQ(first->hasTransition() ? first->transitionDuration() : 0, c.expected) << c.first << " + " << c.second;
        // Checked for the refused cases too: a refusal must not leave an undo group open.
        EXPECT_EQ(undoManager().groupingLevel(), 0);
        if (c.expected) {
            // A newly made transition becomes the focused one.
            EXPECT_TRUE(first->transFocus());
        }
    }
}

TEST_F(TimelineAddTest, ALibraryTransitionGoesOnTheClipUnderThePlayheadOrTheLast)
{
    // With no clips in the timeline there is nothing to carry a transition, so the user gets an
    // alert.
    controller().addResources({transitionResource("Dissolve")}, {TrackType::Video, 0},
                              TimelineViewDelegate::kAtPlayhead);
    EXPECT_EQ(dialogs.alerts, (QStringList{"Unable to add Transition|Please load enough media to Timeline before "
                                           "adding a Transition.|OK"}));

    const auto first = videoClip(6000);
    const auto last = videoClip(6000);
    ASSERT_TRUE(track(TrackType::Video)->addClip(first, 0));
    ASSERT_TRUE(track(TrackType::Video)->addClip(last, 6000));
    rebuild();
    // 2000 ms lies in the first clip, which runs to 6000, so that clip gets the transition.
    previewShowsTimelineAt(2000);
    controller().addResources({transitionResource("Dissolve")}, {TrackType::Video, 0},
                              TimelineViewDelegate::kAtPlayhead);
    // Half of the shorter neighbour, 3000 ms, is exactly 75 frames and below the limit, so nothing
    // is cut off.
    EXPECT_EQ(first->transitionDuration(), 3000);
    EXPECT_FALSE(last->hasTransition());

    // 20 000 ms is beyond the end of the last clip at 12 000, so no clip lies under the playhead
    // and the last one is taken.
    controller().playerSync().flushSeekPositionViewPositionWithTime(controller().geometry().timeToPixel(20'000));
    controller().addResources({transitionResource("Wipe")}, {TrackType::Video, 0}, TimelineViewDelegate::kAtPlayhead);
    EXPECT_EQ(last->transitionDuration(), 3000);
    // Still the one alert from the empty timeline; the two later additions raised none.
    EXPECT_EQ(dialogs.alerts.size(), 1);
    EXPECT_EQ(undoManager().groupingLevel(), 0);
}

TEST_F(TimelineAddTest, NothingToAddDoesNothing)
{
    const int undoSteps = undoManager().canUndo();
    controller().addResources({}, {TrackType::Video, 0}, TimelineViewDelegate::kAtPlayhead);
    // Both spellings of the ending are used because the filter must ignore case. With the text
    // files left out nothing remains, so no import may start.
    controller().addFiles({folder + "/a.txt", folder + "/B.TXT"}, {TrackType::Video, 0},
                          TimelineViewDelegate::kAtPlayhead);
    controller().addFiles({}, {TrackType::Video, 0}, TimelineViewDelegate::kAtPlayhead);
    settle();
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(controller().importer().isImporting());
    // An addition that does nothing must not leave an empty step for the user to undo.
    EXPECT_EQ(undoManager().canUndo(), undoSteps);
    EXPECT_TRUE(g_noteFlushTimelineInterface);
}

TEST_F(TimelineAddTest, AVoiceOverLandsWhereItStartedWhateverTheZoomDidAndThePlayheadEndsAtItsEnd)
{
    place(ClipType::Video, 10'000);
    rebuild();
    previewShowsTimelineAt(1000);
    constexpr int64_t kCaptureStartUs = 5'000'000;
    // The capture's start is a clock value in microseconds, not a place on the timeline; the
    // voice-over's place comes from the playhead at 1000 ms.
    controller().startAudioRecord(kCaptureStartUs);
    EXPECT_TRUE(preview.playing);
    EXPECT_EQ(preview.position, 1.0) << "the preview plays from the playhead";
    EXPECT_EQ(preview.stepMomentUs, kCaptureStartUs) << "in step with the recording's clock";
    EXPECT_TRUE(controller().voiceOver().isAudioRecord());

    // Progress is in seconds since the recording began, so 0.5 puts the playhead at 1000 + 500 =
    // 1500 ms.
    controller().audioRecordProcessChanging(0.5);
    EXPECT_EQ(playheadPixel(), controller().geometry().timeToPixel(1500));
    // The preview claims 7 s while recording; following it would pull the playhead away from the
    // recording's progress.
    preview.position = 7.0;
    preview.announce();  // the preview's own position is ignored while recording
    settle();
    EXPECT_EQ(playheadPixel(), controller().geometry().timeToPixel(1500));
    // The zoom changes in mid-recording. Pixels kept from before would now be wrong, so the
    // playhead and the ghost must both be worked out again from their times.
    controller().setTimelineScaleValue(300);
    controller().audioRecordProcessChanging(1.0);
    EXPECT_EQ(playheadPixel(), controller().geometry().timeToPixel(2000));
    ASSERT_EQ(trackArea().dragFlagViews().size(), 1);
    // The ghost still begins at the recording's start, 1000 ms, at its pixel for the new zoom.
    EXPECT_EQ(trackArea().dragFlagViews().first()->x(), controller().geometry().timeToPixel(1000));

    controller().audioRecordFinished(copyOf(Media::Tone, "voice.wav"));
    EXPECT_FALSE(preview.playing);
    ASSERT_TRUE(waitForImports());
    EXPECT_TRUE(notices.isEmpty()) << "a voice-over shows no import sheet";
    EXPECT_EQ(positions(TrackType::Record), "1000");
    // The playhead goes to the end of the clip itself: 1000 ms plus 1500 ms of sound, not the 2000
    // ms of the last progress report.
    EXPECT_EQ(controller().playerSync().curVernierTime(), 2500);
    EXPECT_EQ(playheadPixel(), controller().geometry().timeToPixel(2500));
    EXPECT_FALSE(controller().voiceOver().isAudioRecord());
    EXPECT_EQ(undoManager().groupingLevel(), 0);

    undoManager().undo();
    EXPECT_EQ(positions(TrackType::Record), "");
    // The playhead goes back to 1000 ms, although it stood elsewhere when the import began.
    EXPECT_EQ(lastSeek(), 1000) << "undo puts the playhead where the recording started";
}

TEST_F(TimelineAddTest, AMissingRecordingAddsNothingAndThePlayheadFollowsThePreviewAgain)
{
    place(ClipType::Video, 10'000);
    rebuild();
    previewShowsTimelineAt(1000);
    controller().startAudioRecord(0);
    // The path names no file, so the recording ends without an import.
    controller().audioRecordFinished(folder + "/gone.wav");
    settle();
    EXPECT_FALSE(controller().voiceOver().isAudioRecord());
    EXPECT_FALSE(controller().importer().isImporting());
    EXPECT_EQ(positions(TrackType::Record), "");
    // The playhead takes no positions from the preview during a recording. A failed one must lift
    // that too, or it would stay at its place for good.
    previewShowsTimelineAt(4000);
    EXPECT_EQ(controller().playerSync().curVernierTime(), 4000);
    EXPECT_FALSE(controller().scaleAndVernierView()->isPlayerProcessNotificationDisabled());
}

}  // namespace
