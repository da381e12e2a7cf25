// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineTestSupport.h"

#include "model/core/StreamKind.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/TimelineRuler.h"
#include "platform/NotificationCenter.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/ScaleAndVernierViewDelegate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Tests the time ruler with a delegate that answers from two settable values and records what it
// is told. Mouse events and posted player positions go in; the playhead's time and pixel, the zoom
// and the delegate's records are checked. Most of the arithmetic rests on the starting zoom of
// 380, where 160 pixels stand for 30 000 ms. The zoom lives in a shared TimelineRuler, so it
// outlasts a single view and has to be put back after each test.
class FakeRulerDelegate : public ScaleAndVernierViewDelegate {
public:
    std::optional<int> minOffSetDistOfVernierMoving() override { return step; }
    std::optional<qint64> maxVernierPosition() override { return latest; }
    void startDragVernier() override { ++handlePresses; }
    void vernierCurrrentTime(std::chrono::milliseconds time, int position) override
    {
        moves.emplace_back(time.count(), position);
    }
    void onceDragVernierOverCurrentTime(qint64 time) override { released.push_back(time); }
    void scaleZoomIsChange(const QPoint& position, float visiblePosition) override
    {
        zooms.emplace_back(position.x(), visiblePosition);
    }

    // Left empty, the two answers give the ruler no step and no latest time to keep to.
    std::optional<int> step;
    std::optional<qint64> latest;
    int handlePresses = 0;
    std::vector<std::pair<qint64, int>> moves;
    std::vector<qint64> released;
    std::vector<std::pair<int, float>> zooms;
};

class RulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        timelinetest::loadSlices();
        ruler = std::make_unique<ScaleAndVernierView>();
        ruler->resize(1600, 24);
        ruler->setDelegate(&delegate);
    }

    // The shared scale would otherwise carry one test's zoom into the next.
    void TearDown() override { TimelineRuler::timelineRuler().setZoom(TimelineRuler::kStartZoom); }

    // At y = 2 the press lands above the playhead's handle, so it counts as a click on the ruler.
    void click(int x) { QTest::mouseClick(ruler.get(), Qt::LeftButton, {}, QPoint(x, 2)); }

    // The ruler receives positions through the event queue, so the queue is emptied before a test
    // looks at the result.
    void postPosition(const PlayerPosition& position)
    {
        notice::PlayerPosDidChanged.post({}, position);
        QCoreApplication::sendPostedEvents();
    }

    // Declared before the ruler so that it is destroyed after it; the ruler is given a pointer to
    // it.
    FakeRulerDelegate delegate;
    std::unique_ptr<ScaleAndVernierView> ruler;
};

TEST_F(RulerTest, StartsAtZoom380AndWritesItIntoTheSharedScale)
{
    // Starting from 0 proves that the new view wrote the 380 and did not just find it there.
    TimelineRuler::timelineRuler().setZoom(0);
    ScaleAndVernierView fresh;
    EXPECT_EQ(fresh.zoom(), 380.0);
    EXPECT_EQ(TimelineRuler::timelineRuler().zoom(), 380.0);
}

TEST_F(RulerTest, LabelsReadHoursMinutesSecondsAndFrames)
{
    ruler->changeZoom(60);  // band 1: the frame within the second
    // The last field counts frames of 40 ms: the 200 ms past the second make frame 5, and the 600
    // ms on the next line make frame 15.
    EXPECT_EQ(ruler->timeString(std::chrono::milliseconds(1200), 0), "00:00:01:05");
    EXPECT_EQ(ruler->timeString(std::chrono::milliseconds(1600), 8), "00:00:01:15");
    EXPECT_EQ(ruler->timeString(std::chrono::milliseconds(2000), 10), "00:00:02:00");
    ruler->changeZoom(380);
    // The second argument is the tick's index: at 30 000 ms per tick, 60 000 ms is tick 2 and 3
    // 600 000 ms is tick 120.
    EXPECT_EQ(ruler->timeString(std::chrono::milliseconds(60000), 2), "00:01:00:00");
    EXPECT_EQ(ruler->timeString(std::chrono::milliseconds(3600000), 120), "01:00:00:00");

    // These pairs sit on either side of a limit: -1000 gives no text where -999 still reads as
    // zero, and 1499 rounds down where 1500 rounds up.
    EXPECT_EQ(ScaleAndVernierView::convertTimeToHMS(-1000), "");
    EXPECT_EQ(ScaleAndVernierView::convertTimeToHMS(-999), "00:00:00");
    EXPECT_EQ(ScaleAndVernierView::convertTimeToHMS(1499), "00:00:01");
    EXPECT_EQ(ScaleAndVernierView::convertTimeToHMS(1500), "00:00:02");
}

TEST_F(RulerTest, TheFirstLabelStandsClearOfThePlayheadRestingAtTheStart)
{
    ruler->setCurrentTime(0);
    for (const double zoom : {60.0, 380.0, 780.0}) {
        ruler->changeZoom(zoom);
        // QRect::right() is the last pixel inside the handle, so adding 1 gives the first free
        // one, from which the gap is measured.
        EXPECT_GE(ruler->labelLeft(0), ruler->handleRect().right() + 1 + ScaleAndVernierView::kLabelGap) << zoom;
        const qint64 second = TimelineRuler::timelineRuler().timeUnit();
        EXPECT_EQ(ruler->labelLeft(second), TimelineRuler::timelineRuler().timeToPixel(second))
            << "later labels start at their ticks";
    }
}

TEST_F(RulerTest, TheZoomDecidesWhichTicksAreLabelled)
{
    // Pixel widths are chosen on both sides of the limits at which labels thin out from every tick
    // to every second or fourth.
    struct Case {
        double zoom;
        int every;  // 0: no label
    } const cases[] = {
        {380, 1},  // band 4, 160 px per unit: above 142, not above 180
        {420, 2},  // 120 px: above 67, not above 142
        {490, 4},  // 50 px: not above 67
        {60, 2},   // band 1, 90 px: above 60, not above 120
        {100, 4},  // 50 px
        {0, 1},    // 150 px
    };
    for (const Case& c : cases) {
        ruler->changeZoom(c.zoom);
        const qint64 unit = TimelineRuler::timelineRuler().timeUnit();
        // With every = 4, ticks 0, 4 and 8 of the twelve must have text and the other nine must
        // have none.
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(!ruler->timeString(std::chrono::milliseconds(i * unit), i).isEmpty(), i % c.every == 0)
                << c.zoom << " tick " << i;
    }
}

TEST_F(RulerTest, TicksAreTheMultiplesOfTheBandsUnit)
{
    ruler->drawPointWithStartTime(45000, 130000);
    // The list starts at the last multiple at or before the start time, 30 000 for 45 000, so a
    // label that begins left of the range is not lost. It stops at 120 000, the last multiple
    // within 130 000.
    EXPECT_EQ(ruler->tickTimes(), (QList<qint64>{30000, 60000, 90000, 120000}));
}

// Scrolling exposes strips of the ruler: each strip must show what the whole ruler shows.
TEST_F(RulerTest, APartlyExposedRulerDrawsWhatTheWholeOneDraws)
{
    // Ticks are 50 pixels apart here and labels 200, so the strip from 437 starts between two
    // ticks, shortly after the label at 400. Counting ticks from the strip's edge instead of from
    // time zero would label the wrong ones.
    ruler->changeZoom(100);  // every fourth tick labelled
    QImage whole(ruler->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    ruler->render(&whole);
    const QRect strip(437, 0, 300, 24);
    QImage part(ruler->size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    // Drawing at the strip's own corner keeps both images in the same coordinates, so the same
    // rectangle can be cut from each.
    ruler->render(&part, strip.topLeft(), QRegion(strip));
    EXPECT_EQ(part.copy(strip), whole.copy(strip));
}

TEST_F(RulerTest, ZoomOutsideItsRangeChangesNothing)
{
    ruler->setCurrentTime(30000);
    // One value just above the range and one below it; the range's own ends, 780 and 0, are
    // accepted.
    for (const double zoom : {781.0, -1.0}) {
        ruler->changeZoom(zoom);
        EXPECT_EQ(ruler->zoom(), 380.0);
        EXPECT_EQ(TimelineRuler::timelineRuler().zoom(), 380.0);
    }
    EXPECT_TRUE(delegate.zooms.empty());

    ruler->changeZoom(0);
    EXPECT_EQ(TimelineRuler::timelineRuler().zoom(), 0.0);
    ASSERT_EQ(delegate.zooms.size(), 1u);
    // At zoom 0 a 200 ms unit is 150 pixels wide, so 30 000 ms lies at 150 * 150 = 22 500.
    EXPECT_EQ(delegate.zooms[0].first, 22500);
    // The second value is the pixel where the playhead stood before the zoom, 160 at zoom 380.
    EXPECT_EQ(delegate.zooms[0].second, 160.0f);
    EXPECT_EQ(ruler->vernierPosition(), 22500);
}

TEST_F(RulerTest, AClickSnapsDownToTheStepAndStopsBeforeTheEnd)
{
    delegate.step = 7;
    delegate.latest = 59999;
    click(100);
    ASSERT_EQ(delegate.moves.size(), 1u);
    // 100 snaps down to 98, which is 14 steps of 7, and the time is taken from the snapped pixel.
    EXPECT_EQ(ruler->vernierPosition(), 98);
    EXPECT_EQ(ruler->vernierTime(), TimelineRuler::timelineRuler().pixelToTime(98));
    EXPECT_EQ(delegate.moves[0], std::make_pair(ruler->vernierTime(), 98));

    // Pixel 1000 would be 187 500 ms, so the latest time applies instead. It rounds to pixel 320,
    // which is no multiple of 7: the end wins over the step.
    click(1000);
    EXPECT_EQ(ruler->vernierTime(), 59999);
    EXPECT_EQ(ruler->vernierPosition(), 320);
    EXPECT_EQ(delegate.handlePresses, 0);
}

TEST_F(RulerTest, AClickOnAnEmptyTimelineGivesZero)
{
    // A latest time of -1 must not become the playhead's time; the result stops at zero, and the
    // delegate still hears of one move.
    delegate.latest = -1;
    click(300);
    EXPECT_EQ(ruler->vernierTime(), 0);
    EXPECT_EQ(ruler->vernierPosition(), 0);
    ASSERT_EQ(delegate.moves.size(), 1u);
    EXPECT_EQ(delegate.moves[0], std::make_pair(qint64{0}, 0));
}

TEST_F(RulerTest, DraggingTheHandleMovesThePlayhead)
{
    ruler->setCurrentTime(30000);  // pixel 160, the handle on the bottom edge
    delegate.latest = 100000;
    // The press is 2 pixels beside the playhead but still on its handle. It starts a drag and is
    // not itself reported as a move.
    timelinetest::sendMouse(*ruler, QEvent::MouseButtonPress, QPoint(162, 20));
    EXPECT_EQ(delegate.handlePresses, 1);
    timelinetest::sendMouse(*ruler, QEvent::MouseMove, QPoint(320, 20));
    // A pointer left of the ruler is held at time zero.
    timelinetest::sendMouse(*ruler, QEvent::MouseMove, QPoint(-50, 20));
    timelinetest::sendMouse(*ruler, QEvent::MouseButtonRelease, QPoint(-50, 20));
    ASSERT_EQ(delegate.moves.size(), 2u);
    // The playhead goes to the pointer's pixel, 320, and does not keep the 2 pixel offset of the
    // press.
    EXPECT_EQ(delegate.moves[0], std::make_pair(qint64{60000}, 320));
    EXPECT_EQ(delegate.moves[1], std::make_pair(qint64{0}, 0));
    // The release is reported once, with the time of the last move.
    EXPECT_EQ(delegate.released, std::vector<qint64>{0});
    EXPECT_EQ(ruler->zoom(), 380.0);

    delegate.moves.clear();
    // The same x above the handle is an ordinary click: it moves the playhead, and the count of
    // handle presses stays at 1.
    timelinetest::sendMouse(*ruler, QEvent::MouseButtonPress, QPoint(162, 2));  // above the handle
    timelinetest::sendMouse(*ruler, QEvent::MouseButtonRelease, QPoint(162, 2));
    EXPECT_EQ(delegate.handlePresses, 1);
    EXPECT_EQ(delegate.moves.size(), 1u);
}

TEST_F(RulerTest, DraggingTheRulerZoomsAndPastTheFinestBandGivesZero)
{
    ruler->setCurrentTime(30000);
    timelinetest::sendMouse(*ruler, QEvent::MouseButtonPress, QPoint(320, 2));  // 60 000 ms
    timelinetest::sendMouse(*ruler, QEvent::MouseMove, QPoint(640, 2));
    // 60 000 ms over 640 px: band 3 fits with 53.3 px per 5 000 ms.
    EXPECT_NEAR(ruler->zoom(), 390 - 640 / 12.0, 1e-9);
    EXPECT_EQ(TimelineRuler::timelineRuler().zoom(), ruler->zoom());
    ASSERT_EQ(delegate.zooms.size(), 1u);
    // The delegate gets the playhead's new pixel, not that of the time being dragged.
    EXPECT_EQ(delegate.zooms[0].first, TimelineRuler::timelineRuler().timeToPixel(30000));
    EXPECT_EQ(delegate.zooms[0].second, 160.0f);

    // 60 000 ms over 100 000 pixels would need about 333 pixels per 200 ms, more than the 150 of
    // zoom 0, so the zoom stops there.
    timelinetest::sendMouse(*ruler, QEvent::MouseMove, QPoint(100000, 2));
    EXPECT_EQ(ruler->zoom(), 0.0);
    timelinetest::sendMouse(*ruler, QEvent::MouseButtonRelease, QPoint(100000, 2));
    EXPECT_TRUE(delegate.moves.empty()) << "a zoom drag leaves the playhead";
    EXPECT_EQ(ruler->vernierTime(), 30000);
}

TEST_F(RulerTest, FollowsOnlyTheTimelinesPlaybackWhileAllowed)
{
    postPosition({30000, 90, StreamKind::Timeline});
    EXPECT_EQ(ruler->vernierTime(), 30000);
    EXPECT_EQ(ruler->vernierPosition(), 160);

    // Positions of a single resource or clip have nothing to do with the timeline's playhead.
    postPosition({1000, 0, StreamKind::Resource});
    postPosition({1000, 0, StreamKind::Clip});
    EXPECT_EQ(ruler->vernierTime(), 30000);

    ruler->disablePlayerProcessNotification(true);
    postPosition({1000, 0, StreamKind::Timeline});
    EXPECT_EQ(ruler->vernierTime(), 30000);
    // The position posted while following was disabled is not made up for later; a new one has to
    // arrive.
    ruler->disablePlayerProcessNotification(false);
    postPosition({1000, 0, StreamKind::Timeline});
    EXPECT_EQ(ruler->vernierTime(), 1000);
    // Following playback must not look like a user's move to the delegate.
    EXPECT_TRUE(delegate.moves.empty());
}

TEST_F(RulerTest, APositionQueuedForAViewThatIsGoneDoesNothing)
{
    notice::PlayerPosDidChanged.post({}, {1000, 0, StreamKind::Timeline});
    // The ruler goes while its notice is still queued. Delivering the queue afterwards must not
    // reach the deleted view, and getting through is the whole check.
    ruler.reset();
    QCoreApplication::sendPostedEvents();
    SUCCEED();
}

TEST_F(RulerTest, CursorsShowWhatAPressWouldDo)
{
    ruler->setCurrentTime(30000);
    QEnterEvent enter(QPointF(10, 2), QPointF(10, 2), ruler->mapToGlobal(QPointF(10, 2)));
    QCoreApplication::sendEvent(ruler.get(), &enter);
    EXPECT_EQ(ruler->cursor().shape(), Qt::SizeHorCursor);
    // No button is held, so this is plain hovering, over the handle at pixel 160.
    QMouseEvent over(QEvent::MouseMove, QPointF(160, 20), ruler->mapToGlobal(QPointF(160, 20)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ruler.get(), &over);
    EXPECT_EQ(ruler->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(ruler.get(), &leave);
    EXPECT_EQ(ruler->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
