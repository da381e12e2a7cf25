// SPDX-License-Identifier: GPL-3.0-or-later
// The player object's bookkeeping, driven through its report function: rounding and
// clamping of positions, the end of a stream, play segments, the stream list and black
// frames. No stream is loaded, so no engine thread takes part.

#include "engine/program/MediaStream.h"
#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"
#include "player/PlayerSurface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <optional>

namespace {

// Records the seeks that play segments ask for.
class SeekRecorder : public MyPlayer {
public:
    void seek(double time) override
    {
        // The target is noted before the base class acts on it, so the list holds the time exactly
        // as the caller asked for it. The call is still passed on, so the player's own state moves
        // as it would without the recorder.
        seeks.push_back(time);
        MyPlayer::seek(time);
    }
    std::vector<double> seeks;
};

class PlayerReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A window starting at 0 and lasting 10 s. Without it the upper clamp in these tests would
        // have no known end.
        player.setPlayTime(0, 10.0);
        // The callback captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        stopObserver = platform::NotificationCenter::defaultCenter().addObserver(
            kPlayerDidStopKey, platform::notificationObject(static_cast<MyPlayer*>(&player)),
            [this](const platform::Notification&) { ++stops; });
    }
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(stopObserver); }

    void report(double seconds)
    {
        // The position travels as the address of a local double packed into the integer argument.
        // That address is valid only until this call returns.
        PlayMsgCallback(&player, kPlayerMessage, kPlayerPositionReport, reinterpret_cast<intptr_t>(&seconds));
    }
    void reportEnd() { PlayMsgCallback(&player, kPlayerMessage, kPlayerEndOfStream, 0); }

    SeekRecorder player;
    int stops = 0;
    platform::NotificationCenter::ObserverId stopObserver = 0;
};

}  // namespace

TEST(PlayerRounding, MillisecondsGoToTheFrameGrid)
{
    // The grid is 40 ms. Positive values go to the nearest multiple, halfway going up: 59 gives 40
    // and 60 gives 80. The negative ones lose their remainder towards zero instead, so -30 gives 0
    // although -40 is nearer.
    const std::pair<int64_t, int64_t> cases[] = {{0, 0},       {19, 0},      {20, 40}, {59, 40},  {60, 80},
                                                 {1019, 1000}, {1020, 1040}, {-30, 0}, {-50, -40}};
    for (const auto& [milliseconds, expected] : cases)
        EXPECT_EQ(MyPlayer::adjustValueToFrameNumber(milliseconds), expected) << milliseconds;
}

TEST_F(PlayerReports, PositionsAreRoundedToFramesAndKeptInsideTheWindow)
{
    // 9.99 reaches 10.0 by rounding, since 9990 ms is nearer to 10000 than to 9960, while 12.5
    // gets there by the clamp.
    const std::pair<double, double> cases[] = {{1.019, 1.0}, {1.02, 1.04}, {0.019, 0.0}, {9.99, 10.0}, {12.5, 10.0}};
    for (const auto& [reported, expected] : cases) {
        report(reported);
        EXPECT_DOUBLE_EQ(player.progress(), expected) << reported;
    }
}

TEST_F(PlayerReports, ANegativeReportGoesToZeroOnlyNearTheStart)
{
    // One frame from the start, the negative report is taken as zero. Two frames away, at 0.08, it
    // is ignored and the position stays.
    player.setProgress(0.04);
    report(-0.5);
    EXPECT_DOUBLE_EQ(player.progress(), 0.0);
    player.setProgress(0.08);
    report(-0.5);
    EXPECT_DOUBLE_EQ(player.progress(), 0.08);
}

TEST_F(PlayerReports, AZeroReportRightAfterASeekIsDropped)
{
    // The seek sets the position at once, and a zero that follows must not throw it back to the
    // start. After a non-zero report such as 3.04, zero counts as a real position again.
    player.seek(3.0);
    report(0.0);
    EXPECT_DOUBLE_EQ(player.progress(), 3.0);
    report(3.04);
    EXPECT_DOUBLE_EQ(player.progress(), 3.04);
    report(0.0);
    EXPECT_DOUBLE_EQ(player.progress(), 0.0);
}

TEST_F(PlayerReports, ChangesReachObserversOnTheMainThreadLater)
{
    std::vector<double> seen;
    QObject::connect(&player, &MyPlayer::progressChanged, [&](double progress) { seen.push_back(progress); });
    report(2.0);
    EXPECT_TRUE(seen.empty());  // queued, never at once
    ASSERT_TRUE(testsupport::waitUntil([&] { return !seen.empty(); }));
    EXPECT_DOUBLE_EQ(seen.back(), 2.0);

    player.setDisableUpdatePlayer(true);
    seen.clear();
    report(3.0);
    // The condition is never true, so this waits out the full time and gives an unwanted change
    // the chance to arrive.
    testsupport::waitUntil([] { return false; }, 50);
    EXPECT_TRUE(seen.empty());
}

TEST_F(PlayerReports, TheEndRestsAtTheEndOrGoesBackToZero)
{
    player.setAutoSeekTo0(false);
    // 9.96 is the start of the last 40 ms frame. The end itself moves the position on to 10.0.
    report(9.96);
    reportEnd();
    testsupport::waitUntil([] { return false; }, 50);
    EXPECT_DOUBLE_EQ(player.progress(), 10.0);

    player.setAutoSeekTo0(true);
    reportEnd();
    ASSERT_TRUE(testsupport::waitUntil([&] { return player.progress() == 0.0; }));
}

TEST_F(PlayerReports, TheStopIsAnnouncedOncePerPlay)
{
    reportEnd();
    EXPECT_EQ(stops, 0);  // nothing was playing
    player.play();
    reportEnd();
    // The first end used up the play, so this one adds nothing.
    reportEnd();
    EXPECT_EQ(stops, 1);
    player.play();
    // Neither the stop nor the end after it is announced, which is why the count stays at 1.
    player.stop();
    reportEnd();
    EXPECT_EQ(stops, 1);  // ended after a stop
    player.play();
    reportEnd();
    EXPECT_EQ(stops, 2);
}

TEST_F(PlayerReports, ReportsOutsideThePlaySegmentsJumpToTheNextSegment)
{
    // The list is flat pairs of start and end: 1 to 3 and 5 to 7. A report of 3.5 seeks to 5, and
    // 8.5, past the last segment, wraps round to 1. 4.0 and 4.5 also lie between the segments but
    // ask for no seek. The rows share one player, so their order matters: only the recorded seeks
    // are cleared between them.
    player.setPlaySegmentArray({1, 3, 5, 7});
    const std::pair<double, std::optional<double>> cases[] = {
        {3.5, 5.0}, {4.0, std::nullopt}, {4.5, std::nullopt}, {2.0, std::nullopt}, {6.0, std::nullopt}, {8.5, 1.0}};
    for (const auto& [reported, target] : cases) {
        player.seeks.clear();
        report(reported);
        if (target)
            EXPECT_EQ(player.seeks, std::vector<double>{*target}) << reported;
        else
            EXPECT_TRUE(player.seeks.empty()) << reported;
    }
}

TEST(PlayerStreams, TheLastFourStreamsAreKept)
{
    MyPlayer player;
    std::vector<ComPtr<engine::MediaStream>> streams;
    for (int i = 0; i < 5; ++i) {
        // The vector keeps a reference to all five, so the stream the player drops stays alive and
        // no later one can reuse its address in the comparison below.
        streams.push_back(engine::MediaStream::forResource(nullptr, engine::StreamKind::Video, 1000));
        player.addStream(streams.back().get());
    }
    ASSERT_EQ(player.streamArray().size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(player.streamArray()[i]->pointerValue(), static_cast<IUnknown*>(streams[i + 1].get()));
}

TEST(PlayerStreams, AWindowShorterThanATenthOfASecondIsBlack)
{
    // Declared before the player so that it is destroyed after it, as it is the parent of the
    // player's surface.
    QWidget host;
    MyPlayer player;
    const uint32_t id = player.createOriginPlayer(QRect(0, 0, 160, 90), &host);
    ASSERT_NE(id, 0u);
    playback::PlayerSurface* surface = player.playerView(id);
    ASSERT_TRUE(surface);
    player.setPlayTime(0, 0.05);
    EXPECT_TRUE(surface->isBlackFrame());
    // Black follows the current window and is lifted when a longer one is set. stopToBlackFrame
    // then brings it back though the window is still 1 s.
    player.setPlayTime(0, 1.0);
    EXPECT_FALSE(surface->isBlackFrame());
    player.stopToBlackFrame();
    EXPECT_TRUE(surface->isBlackFrame());
}

TEST(PlayerViews, EveryViewHasItsOwnIdAndIsFoundThroughAnyPlayer)
{
    QWidget host;
    auto first = std::make_unique<MyPlayer>();
    MyPlayer second;
    const uint32_t firstId = first->createOriginPlayer(QRect(0, 0, 80, 45), &host);
    const uint32_t secondId = second.createOriginPlayer(QRect(80, 0, 80, 45), &host);
    ASSERT_NE(firstId, 0u);
    EXPECT_NE(firstId, secondId);
    // The lookup goes through the other player on purpose: ids are shared between players, not
    // kept by each.
    playback::PlayerSurface* surface = second.playerView(firstId);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->parentWidget(), &host);
    EXPECT_EQ(surface->geometry(), QRect(0, 0, 80, 45));
    first->setFrame(QRect(10, 10, 40, 30));
    EXPECT_EQ(surface->geometry(), QRect(10, 10, 40, 30));

    first->releasePlayer();
    // A second release must change nothing, and the other player's view must survive both.
    first->releasePlayer();
    EXPECT_FALSE(second.playerView(firstId));
    EXPECT_TRUE(second.playerView(secondId));
    EXPECT_FALSE(first->playerView(secondId));  // a released player has no view manager
}

TEST(PlayerVolume, TheVolumeIsTheChainsVolumeSetting)
{
    MyPlayer player;
    EXPECT_EQ(player.volume(), 100);
    player.setVolume(50);
    EXPECT_EQ(player.volume(), 50);
    // A negative volume is ignored, not clamped to 0, so the earlier 50 stays.
    player.setVolume(-5);
    EXPECT_EQ(player.volume(), 50);
    // After the release the getter falls back to 0 and no longer gives the last volume set.
    player.releasePlayer();
    EXPECT_EQ(player.volume(), 0);
}
