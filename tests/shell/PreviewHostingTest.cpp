// SPDX-License-Identifier: GPL-3.0-or-later
// The preview in the main window on generated media: a resource chosen with playback plays
// half a second later, and a newer choice replaces a waiting one; no resource gives the
// preview back to the timeline; Space, Left and Right reach it from anywhere in the window but
// a text field.

#include "MainWindowFixture.h"
#include "RenderFixtures.h"

#include "engine/com/ComPtr.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/resources/CommonResource.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerViewController.h"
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
    EXPECT_TRUE(controller().isPlayResourcePending());
    QTest::qWait(200);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    choose(blue, true);
    ASSERT_TRUE(testsupport::waitUntil([] { return preview().player()->isPlay(); }, 10'000));
    EXPECT_GE(sinceSecond.elapsed(), MainWndController::kPlayResourceDelayMs - 20);
    EXPECT_EQ(preview().currentPlayResourceType(), StreamKind::Resource);
    preview().stop(nullptr);
}

TEST_F(PreviewHostingTest, AChoiceWithoutPlaybackOnlyShowsTheResourceAndNoneGivesTheTimelineBack)
{
    place(ClipType::Video, 3000);
    choose(resource(QStringLiteral("green")), false);
    EXPECT_FALSE(controller().isPlayResourcePending());
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return preview().currentPlayResourceType() == StreamKind::Resource && !preview().hasPendingResource(); }));
    EXPECT_FALSE(preview().player()->isPlay());

    choose(nullptr, false);
    EXPECT_TRUE(testsupport::waitUntil([] { return preview().currentPlayResourceType() == StreamKind::Timeline; }));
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
                preview().loadPlayerResourceNow(pictureOnly, 0, -1, 0, false);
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
