// SPDX-License-Identifier: GPL-3.0-or-later
// The resource library's shared tile preview, playing a generated 1 s clip in a tile with the
// pointer moved over it or away (the offscreen platform keeps a pointer position).

#include "RenderFixtures.h"

#include "engine/interfaces/IMediaStream.h"
#include "model/core/StreamKind.h"
#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerSurface.h"
#include "player/ResourceListPreviewPlayerViewController.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QWidget>

using namespace rendertest;

namespace {

// Upper limit for one wait on the player's stop, ample for a 1 s clip.
constexpr int kPlayTimeout = 20'000;

class TilePreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        tile.setGeometry(100, 100, 200, 150);
        tile.show();
        // Starts 100 points right of the tile's edge at x = 300, so a pointer in one widget is
        // never over the other.
        away.setGeometry(400, 100, 100, 100);
        away.show();
        // Tied to this preview's player, so that a stop of some other player is not counted.
        stopObserver = platform::NotificationCenter::defaultCenter().addObserver(
            kPlayerDidStopKey, platform::notificationObject(preview.player()),
            [this](const platform::Notification&) { ++stops; });
    }
    void TearDown() override
    {
        // The callback captures the fixture, which dies after each test while the shared preview
        // lives on. Removing it first also keeps a stop caused by the clearing from being counted.
        platform::NotificationCenter::defaultCenter().removeObserver(stopObserver);
        preview.clearPlayer();
    }

    QVariantMap streamsOf(int64_t clipLength)
    {
        // A length of 0 adds no clip, yet the stream is still requested from the program: the
        // empty stream for the loop test.
        if (clipLength > 0)
            timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("blue", 0, int(clipLength)))
                ->SetSourceEnd(clipLength);
        ComPtr<IMediaStream> video;
        timeline.program->GetVideoStream(video.put());
        return {{kVideoStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(video.get()))},
                {kStreamTypeKey, toStored(StreamKind::Resource)}};
    }
    // How a tile list starts a preview.
    void start(const QVariantMap& streams)
    {
        // The preview is stopped and detached before the new streams go in, and is placed in the
        // tile only after play() has been called.
        preview.stop();
        preview.setSuperview(nullptr, QRect());
        preview.setResource(streams);
        preview.play();
        preview.setSuperview(&tile, QRect(10, 10, 160, 90));
    }
    bool stoppedTimes(int count)
    {
        // At least `count`, because a replaying preview may stop again before the condition is
        // looked at.
        return testsupport::waitUntil([&] { return stops >= count; }, kPlayTimeout);
    }

    Timeline timeline;
    ResourceListPreviewPlayerViewController& preview = ResourceListPreviewPlayerViewController::controller();
    QWidget tile, away;
    int stops = 0;
    platform::NotificationCenter::ObserverId stopObserver = 0;
};

}  // namespace

TEST_F(TilePreview, ThereIsOneSharedPreview)
{
    EXPECT_EQ(&ResourceListPreviewPlayerViewController::controller(), &preview);
}

TEST_F(TilePreview, PlacingTakesTheRectangleOrTheWholeView)
{
    preview.setSuperview(&tile, QRect(10, 10, 160, 90));
    EXPECT_EQ(preview.superview(), &tile);
    EXPECT_EQ(preview.getPlayRect(), QRect(10, 10, 160, 90));
    // A null rectangle means the whole view.
    preview.setSuperview(&tile, QRect());
    EXPECT_EQ(preview.getPlayRect(), tile.rect());
    // Without a view the rectangle is ignored and the play area is empty.
    preview.setSuperview(nullptr, QRect(10, 10, 160, 90));
    EXPECT_EQ(preview.superview(), nullptr);
    EXPECT_EQ(preview.getPlayRect(), QRect());
}

TEST_F(TilePreview, ItReplaysWhileThePointerIsOverItAndStopsOtherwise)
{
    // Set before the start, so that the pointer is already inside the preview's rectangle when the
    // first run ends.
    QCursor::setPos(tile.mapToGlobal(QPoint(50, 50)));
    start(streamsOf(1000));
    ASSERT_TRUE(stoppedTimes(1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview.player()->isPlay(); }));  // again from the start
    ASSERT_TRUE(stoppedTimes(2));
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview.player()->isPlay(); }));

    // Moved during the third run, so the stop that ends this run must be the last one.
    QCursor::setPos(away.mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(stoppedTimes(3));
    // The condition never holds, so this simply lets 500 ms pass in which an unwanted replay would
    // show itself.
    testsupport::waitUntil([] { return false; }, 500);
    EXPECT_TRUE(preview.player()->isStop());
    EXPECT_EQ(stops, 3);

    preview.clearPlayer();
    EXPECT_EQ(preview.superview(), nullptr);
    EXPECT_DOUBLE_EQ(preview.player()->length(), 0.0);
}

TEST_F(TilePreview, AnEmptyStreamIsNotPlayedInALoop)
{
    // The pointer is over the tile, the very case in which a clip with content is replayed. A
    // stream without length would stop at once each time and go round endlessly.
    QCursor::setPos(tile.mapToGlobal(QPoint(50, 50)));
    start(streamsOf(0));
    ASSERT_TRUE(stoppedTimes(1));
    testsupport::waitUntil([] { return false; }, 500);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(preview.player()->isStop());
}

TEST_F(TilePreview, ThePlayerIsReleasedWhenTheApplicationQuits)
{
    preview.setSuperview(&tile, QRect());
    ASSERT_TRUE(preview.player()->nativeView());
    // Sends the signal without quitting, so later tests can still run. The direct connection
    // delivers it before the next line checks the result.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_FALSE(preview.player()->nativeView());
}
