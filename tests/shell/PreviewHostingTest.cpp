// SPDX-License-Identifier: GPL-3.0-or-later
// The preview in the main window on generated media: a resource chosen with playback plays
// half a second later, and a newer choice replaces a waiting one; no resource gives the
// preview back to the timeline; Space, Left and Right reach it from anywhere in the window but
// a text field.

#include "MainWindowFixture.h"
#include "PulseServer.h"
#include "RenderFixtures.h"

#include "engine/com/ComPtr.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/resources/CommonResource.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"
#include "player/SoundOutput.h"
#include "support/TestEnvironment.h"
#include "timeline/ClipView.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelineImport.h"
#include "timeline/TimelinePlayerSync.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewController.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

class PreviewHostingTest : public MainWindowFixture {
protected:
    static std::shared_ptr<CommonResource> resource(const QString& colour)
    {
        const ComPtr<INLEResource> media = rendertest::fileResource(rendertest::mediaFile(colour, 0));
        return CommonResource::resourceWithPointer(media.get());
    }
    static void choose(const std::shared_ptr<CommonResource>& resource, bool play)
    {
        notice::ResourceDidSelectedToPlay.post({}, {resource, play});
    }
    static PlayerViewController& preview() { return *controller().playerViewController(); }
};

TEST_F(PreviewHostingTest, AResourceChosenToPlayStartsHalfASecondLaterAndANewerChoiceReplacesIt)
{
    const auto red = resource(QStringLiteral("red"));
    const auto blue = resource(QStringLiteral("blue"));
    choose(red, true);
    EXPECT_TRUE(controller().preview().isPlayResourcePending());
    QTest::qWait(200);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    choose(blue, true);
    ASSERT_TRUE(testsupport::waitUntil([] { return preview().player()->isPlay(); }, 10'000));
    EXPECT_GE(sinceSecond.elapsed(), PreviewHost::kPlayResourceDelayMs - 20);
    EXPECT_EQ(preview().currentPlayResourceType(), StreamKind::Resource);
    preview().stop(nullptr);
}

TEST_F(PreviewHostingTest, AChoiceWithoutPlaybackOnlyShowsTheResourceAndNoneGivesTheTimelineBack)
{
    place(ClipType::Video, 3000);
    choose(resource(QStringLiteral("green")), false);
    EXPECT_FALSE(controller().preview().isPlayResourcePending());
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return preview().currentPlayResourceType() == StreamKind::Resource && !preview().hasPendingResource(); }));
    EXPECT_FALSE(preview().player()->isPlay());

    choose(nullptr, false);
    EXPECT_TRUE(testsupport::waitUntil([] { return preview().currentPlayResourceType() == StreamKind::Timeline; }));
}

// An 8 s movie whose picture brightens by 25 luma steps a second, with a tone: the grey a
// frame shows gives its time.
QString timedMovie()
{
    return rendertest::ffmpegFile(
        QStringLiteral("brightening.mp4"),
        {"-f", "lavfi", "-i", "color=c=black:s=320x180:r=25:d=8,geq=lum='16+T*25':cb=128:cr=128", "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=48000:duration=8", "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast",
         "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

// The time (ms) of the frame of timedMovie() that `pane`'s surface shows.
qint64 shownMovieMs(const PlayerViewController& pane)
{
    const auto* surface = pane.playerView()->findChild<playback::PlayerSurface*>();
    const QImage picture = surface ? surface->picture() : QImage();
    if (picture.isNull())
        return -1;
    const double grey = qGray(picture.pixel(picture.rect().center()));
    return std::llround(grey * 219.0 / 255.0 / 25.0 * 1000.0);
}

// While it lives, the program's sound goes to a PulseAudio server of the test's own, whose only
// sink is a null sink; then back to the driver named before.
class SoundServer {
public:
    SoundServer() : _driver(qgetenv("SDL_AUDIODRIVER"))
    {
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        playback::SoundOutput::instance().close();  // opened again with that driver
    }
    ~SoundServer()
    {
        playback::SoundOutput::instance().close();
        setenv("SDL_AUDIODRIVER", _driver.constData(), 1);
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    recordingtest::PulseServer server;

private:
    const QByteArray _driver;
};

// The first trim of a session, begun just after Play with a sound server: the preview shows the
// dragged end's frame once the drag stands still, and the trimmed clip's end once the button is
// up. (Stopping the sound output waited for a sound server that took no samples yet.)
TEST_F(PreviewHostingTest, TheFirstTrimJustAfterPlayShowsTheDraggedEndsFrame)
{
    SoundServer sound;
    ASSERT_TRUE(sound.server.isRunning()) << sound.server.error().toStdString();
    const auto clip = placeMediaFile(timedMovie(), 8000);
    postProjectChanged(true);
    ASSERT_TRUE(testsupport::waitUntil([] {
        return preview().currentPlayResourceType() == StreamKind::Timeline && !preview().hasPendingResource()
               && preview().length() > 7;
    }));
    const qint64 paused = shownMovieMs(preview());
    preview().play(nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownMovieMs(preview()) > paused + 100; }, 10'000));

    TimelineViewController& timeline = *controller().timelineViewController();
    QWidget& trackArea = *timeline.timelineView();
    const ClipView* view = trackArea.findChild<ClipView*>();
    ASSERT_NE(view, nullptr);
    const QPoint end = view->mapTo(&trackArea, QPoint(view->width() - 2, view->height() / 2));
    const QPoint target(timeline.geometry().timeToPixel(6000), end.y());
    QTest::mouseMove(&trackArea, end);  // hovering over the end makes the press a trim
    QTest::mousePress(&trackArea, Qt::LeftButton, {}, end);
    for (int step = 1; step <= 8; ++step) {
        QTest::mouseMove(&trackArea, end + (target - end) * step / 8);
        QTest::qWait(10);
    }
    QTest::qWait(400);  // the drag stands still
    EXPECT_FALSE(preview().player()->isPlay());
    EXPECT_NEAR(shownMovieMs(preview()), 6000, 250) << "the preview shows the dragged end";

    QTest::mouseRelease(&trackArea, Qt::LeftButton, {}, target);
    ASSERT_LT(clip->duration(), 7000) << "the drag trimmed the clip";
    QTest::qWait(400);
    EXPECT_NEAR(shownMovieMs(preview()), clip->position() + clip->duration(), 250)
        << "the preview shows the trimmed end";
}

TEST_F(PreviewHostingTest, SpaceLeftAndRightReachThePreviewFromAnywhereButATextField)
{
    placeMediaFile(rendertest::mediaFile(QStringLiteral("red"), 440, 2000), 2000);
    postProjectChanged(true);
    ASSERT_TRUE(testsupport::waitUntil([] {
        return preview().currentPlayResourceType() == StreamKind::Timeline && !preview().hasPendingResource()
               && preview().length() > 1;
    }));
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    const auto position = [] { return preview().player()->progress(); };

    QWidget* trackArea = controller().timelineViewController()->timelineView();
    trackArea->setFocus();
    ASSERT_TRUE(trackArea->hasFocus());
    QTest::keyClick(trackArea, Qt::Key_Right);
    EXPECT_TRUE(testsupport::waitUntil([&] { return position() >= 0.039; })) << "one frame on";
    QTest::keyClick(trackArea, Qt::Key_Left);
    EXPECT_TRUE(testsupport::waitUntil([&] { return position() < 0.001; })) << "one frame back";
    QTest::keyClick(trackArea, Qt::Key_Space);
    EXPECT_TRUE(testsupport::waitUntil([] { return preview().player()->isPlay(); })) << "Space plays";
    QTest::keyClick(trackArea, Qt::Key_Space);
    EXPECT_TRUE(testsupport::waitUntil([] { return !preview().player()->isPlay(); })) << "Space pauses";

    // A text field of the window keeps its keys.
    const double paused = position();
    auto* field = new QLineEdit(window().resourceView());
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("a b"));
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Right);
    EXPECT_EQ(field->text(), QStringLiteral("a b"));
    EXPECT_EQ(field->cursorPosition(), 3);
    QTest::qWait(200);
    EXPECT_FALSE(preview().player()->isPlay());
    EXPECT_DOUBLE_EQ(position(), paused);
    delete field;
}

}  // namespace

// "Add Video Files…" through the main window's real timeline and preview: every placed clip takes
// the focus alone, so the seek that ends the import goes to the clip of the last file. Once the
// merged loads of the preview have run and everything queued is done, the playhead, the time it
// keeps and the preview still stand at that clip's start.
class ImportPlayheadTest : public LibraryWindowFixture {
protected:
    static PlayerViewController& preview() { return *controller().playerViewController(); }
    static TimelineViewController& timelineController() { return *controller().timelineViewController(); }
    static bool previewSettled()
    {
        return testsupport::waitUntil([] {
            return preview().currentPlayResourceType() == StreamKind::Timeline && !preview().hasPendingResource()
                   && std::llround(preview().length() * 1000) == timeline().timelineLength();
        });
    }
    // A movie and a picture, chosen together.
    static QStringList movieAndPicture()
    {
        return {rendertest::mediaFile(QStringLiteral("blue"), 660, 2000), rendertest::cornerFile(true)};
    }
    // Imports `paths` and checks where the playhead ends.
    static void importAndCheck(const QStringList& paths)
    {
        const ClipList before = timeline().allClipByTrackType({TrackType::Video, 0});
        // The preview loads the timeline's picture alone (other streams) just before the import's
        // end seeks, as it does while requests for other streams keep coming, so that the seek's
        // load waits.
        QObject context;
        platform::NotificationCenter::defaultCenter().addObserver(
            ImportFileDidEndNotification, {},
            [](const platform::Notification&) {
                QVariantMap pictureOnly = PlayerViewController::getPlayResourceFromTimeline();
                pictureOnly.remove(kAudioStreamKey);
                preview().loadPlayerResourceNow(pictureOnly, {.begin = 0, .length = -1, .seek = 0, .autoPlay = false});
            },
            &context);
        controller().addFilesToTimeline(paths);
        ASSERT_TRUE(testsupport::waitUntil([] { return !timelineController().importer().isImporting(); }, 60'000));
        // While the pane waits to load the timeline at the new clip, the window does what it
        // does after every edit: the player shows its frame again and reports where it stands
        // (before the load), and the timeline is asked for again.
        ASSERT_TRUE(preview().hasPendingResource());
        int notices = 0;
        platform::NotificationCenter::defaultCenter().addObserver(
            PlayerPosDidChangedNotification, {}, [&](const platform::Notification&) { ++notices; }, &context);
        preview().player()->update();
        testsupport::waitUntil([&] { return notices > 0; }, PlayerViewController::kLoadDelayMs / 2);
        postProjectChanged(true);

        // The files are laid end to end: the last file's clip is the rightmost new one.
        int64_t start = -1;
        int added = 0;
        for (const std::shared_ptr<CommonClip>& clip : timeline().allClipByTrackType({TrackType::Video, 0})) {
            if (!before.contains(clip)) {
                ++added;
                start = std::max(start, clip->position());
            }
        }
        ASSERT_EQ(added, paths.size());
        // The pane's delayed load and the player's reports after it.
        QTest::qWait(PlayerViewController::kLoadDelayMs + 200);
        ASSERT_TRUE(previewSettled());
        QTest::qWait(500);
        TimelinePlayerSync& sync = timelineController().playerSync();
        EXPECT_EQ(sync.curVernierTime(), start);
        EXPECT_EQ(std::llround(preview().player()->progress() * 1000), start);
        EXPECT_EQ(sync.playheadPixel(), timelineController().geometry().timeToPixel(start));
    }
};

TEST_F(ImportPlayheadTest, OnAnEmptyProjectThePlayheadEndsAtTheLastFilesClip)
{
    importAndCheck(movieAndPicture());
}

TEST_F(ImportPlayheadTest, OnAProjectWithAClipThePlayheadEndsAtTheLastFilesClip)
{
    placeMediaFile(rendertest::mediaFile(QStringLiteral("red"), 440, 3000), 3000);
    postProjectChanged(true);
    ASSERT_TRUE(previewSettled());
    timelineController().playerSync().seekPlayerToPosition(3000, false);
    ASSERT_TRUE(previewSettled());
    QTest::qWait(PlayerViewController::kLoadDelayMs + 200);
    importAndCheck(movieAndPicture());
}
