// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineTestSupport.h"

#include "model/core/GlobalData.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/LineSeprateView.h"
#include "timeline/SeekTimePositionView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewDelegate.h"
#include "timeline/TrackView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>
#include <vector>

namespace {

// Lays the rows out again when asked, as the controller does, and keeps every scroll report.
class FakeTimelineDelegate : public TimelineViewDelegate {
public:
    explicit FakeTimelineDelegate(TimelineView& view) : _view(view) {}

    void timelineViewScrolled(const QRect& visibleRect) override { scrolled.push_back(visibleRect); }
    void showTimelineNotReloadDates() override
    {
        ++relayouts;
        // Runs before the call returns, so the view that asked can go on with the rows' new
        // positions.
        _view.flushViews();
    }

    std::vector<QRect> scrolled;
    int relayouts = 0;

private:
    TimelineView& _view;
};

// The row has no parent yet; the TimelineView that gets it through setArrTrackViews takes it over.
TrackView* makeRow(TrackType trackType, int height)
{
    auto* row = new TrackView;
    row->setTrackType(trackType);
    row->resize(800, height);
    return row;
}

// Direct children come back in the order of the view's child list, which the tests read as top to
// bottom.
QList<LineSeprateView*> separatorsOf(const TimelineView& view)
{
    return view.findChildren<LineSeprateView*>(Qt::FindDirectChildrenOnly);
}

// Tests the layout and drawing of a TimelineView that is never shown and has no delegate.
class TimelineViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        timelinetest::loadSlices();
        // A height of 10 is less than any layout needs, so the heights the tests expect must come
        // from flushViews.
        view.resize(800, 10);
    }

    // Rows of the main video, effect and picture-in-picture tracks: 69, 26 and 58 pixels.
    QList<TrackView*> threeRows()
    {
        QList<TrackView*> rows{makeRow(TrackType::Video, 69), makeRow(TrackType::Effect, 26),
                               makeRow(TrackType::PIP, 58)};
        view.setArrTrackViews(rows);
        return rows;
    }

    TimelineView view;
};

TEST_F(TimelineViewTest, RowsStackFromTheTopWithTheirSeparators)
{
    const QList<TrackView*> rows = threeRows();
    // One pixel at the top, then each row with its 2-pixel separator: 1 + (69 + 2) + (26 + 2) +
    // (58 + 2) = 160.
    EXPECT_EQ(view.caluTimelineHeightWithTrackViews(), 160);
    view.flushViews();

    EXPECT_EQ(view.height(), 160);
    EXPECT_EQ(rows[0]->geometry(), QRect(0, 1, 800, 69));
    EXPECT_EQ(rows[1]->geometry(), QRect(0, 72, 800, 26));
    EXPECT_EQ(rows[2]->geometry(), QRect(0, 100, 800, 58));
    const QList<LineSeprateView*> separators = separatorsOf(view);
    ASSERT_EQ(separators.size(), 3);
    EXPECT_EQ(separators[0]->geometry(), QRect(0, 70, 800, 2));
    EXPECT_EQ(separators[2]->geometry(), QRect(0, 158, 800, 2));
    EXPECT_EQ(separators[0]->sliceName(), "timeline_lineseprate");
    // The playhead is 3 pixels wide and its middle column marks the time, so time 0 puts its left
    // edge at -1.
    EXPECT_EQ(view.seekPositionView()->geometry(), QRect(-1, 0, 3, 160));
}

TEST_F(TimelineViewTest, MinimumHeightWinsAndRowsStayAtTheTop)
{
    const QList<TrackView*> rows = threeRows();
    // The rows need 160 pixels; the other 140 stay empty below them and only the playhead grows to
    // the full 300.
    view.setMinHeight(300);
    view.flushViews();
    EXPECT_EQ(view.height(), 300);
    EXPECT_EQ(rows[0]->y(), 1);
    EXPECT_EQ(rows[2]->y(), 100);
    EXPECT_EQ(view.seekPositionView()->height(), 300);
}

TEST_F(TimelineViewTest, HiddenRowsTakeNoRoomAlsoAfterARestack)
{
    const QList<TrackView*> rows = threeRows();
    rows[1]->hide();
    view.flushViews();
    // The effect row's 26 pixels and its separator drop out, so the third row moves up from 100 to
    // 1 + 71 = 72.
    EXPECT_EQ(view.height(), 1 + 71 + 60);
    EXPECT_EQ(rows[2]->y(), 72);
    EXPECT_EQ(separatorsOf(view).size(), 2);

    view.resize(1000, 400);
    // This restack takes the size the view already has: the rows get the new width, and the height
    // stays 400 although the rows need only 132.
    view.sortTrackViewsFrameWithTimelineViewSize();
    EXPECT_EQ(rows[0]->geometry(), QRect(0, 1, 1000, 69));
    EXPECT_EQ(rows[2]->geometry(), QRect(0, 72, 1000, 58));
    EXPECT_EQ(separatorsOf(view)[1]->geometry(), QRect(0, 130, 1000, 2));
    EXPECT_EQ(view.seekPositionView()->height(), 400);
}

TEST_F(TimelineViewTest, AZoomChangeWidensRowsAndSeparators)
{
    const QList<TrackView*> rows = threeRows();
    view.flushViews();
    view.resize(2400, view.height());
    // Follows a change of width alone: the rows keep their y and height from the earlier
    // flushViews.
    view.sortTrackViewsFrameSize();
    EXPECT_EQ(rows[1]->geometry(), QRect(0, 72, 2400, 26));
    EXPECT_EQ(separatorsOf(view)[1]->width(), 2400);
}

TEST_F(TimelineViewTest, HandingOverAnotherListDeletesTheOldViews)
{
    // The QPointer turns null when the row is destroyed, which lets the test tell a row taken out
    // from one deleted.
    QPointer<TrackView> old = threeRows().first();
    view.setArrTrackViews({});
    EXPECT_NE(old->parentWidget(), &view);
    EXPECT_FALSE(old->isVisible());
    // No event loop runs in the test, so a deleteLater is carried out only when its event is sent
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(view.caluTimelineHeightWithTrackViews(), 1);
}

TEST_F(TimelineViewTest, ASelectedClipComesAboveItsSiblings)
{
    TrackView* row = threeRows().first();
    auto* first = new ClipView(row);
    auto* second = new ClipView(row);
    view.setArrClipViews({first, second});
    view.sortClipViewToAboveAllClipViews(first);
    // Qt paints siblings in child order, so the last child lies on top.
    EXPECT_EQ(row->children().last(), first);
    EXPECT_EQ(second->parentWidget(), row);
}

// The hint stands at the top left only while the timeline has neither clip views nor ghosts.
TEST_F(TimelineViewTest, EmptyTimelineHintShowsOnlyWithoutClipsAndGhosts)
{
    view.resize(800, 200);
    const QPoint arrow(110, 1 + 20);  // on the hint's arrow, 1 pixel below the top edge
    // The point (400, 150) lies away from the hint and gives the colour of an empty spot to
    // compare with.
    const QRgb background = timelinetest::grabImage(view).pixel(400, 150);
    EXPECT_NE(timelinetest::grabImage(view).pixel(arrow), background);

    // The view has no rows yet, so the bar has no height; being in the list of ghosts is enough to
    // remove the hint.
    view.startAudioRecord();  // the record bar is a ghost
    EXPECT_EQ(timelinetest::grabImage(view).pixel(arrow), background);
    view.audioRecordFinished();
    EXPECT_NE(timelinetest::grabImage(view).pixel(arrow), background);

    TrackView* row = threeRows().first();
    view.setArrClipViews({new ClipView(row)});
    view.flushViews();
    EXPECT_EQ(timelinetest::grabImage(view).pixel(arrow), background);
}

TEST_F(TimelineViewTest, RubberBandIsDashedInTheSettingsGreyOrWhite)
{
    view.resize(300, 200);
    // The setting is global: it is removed first to get the default white, and again at the end so
    // that later tests do not inherit the grey.
    g_dicAppSetting.remove("DraggingRectColor");
    view.setDraggingRect(QRect(250, 100, 40, 30));
    QImage image = timelinetest::grabImage(view);
    // The band's top edge starts at x 250; its second pixel falls on a dash and its fifth into the
    // gap.
    EXPECT_EQ(image.pixel(251, 100), qRgb(255, 255, 255)) << "dash on";
    EXPECT_NE(image.pixel(254, 100), qRgb(255, 255, 255)) << "dash off";

    g_dicAppSetting.insert("DraggingRectColor", 0.5);
    image = timelinetest::grabImage(view);
    // The setting is a grey level from 0 to 1: 0.5 * 255 = 127.5, rounded to 128.
    EXPECT_EQ(qRed(image.pixel(251, 100)), 128);
    g_dicAppSetting.remove("DraggingRectColor");

    // This point lies inside the band, which is not filled, so it shows the plain background.
    const QRgb background = image.pixel(270, 115);
    view.setDraggingRect({});
    EXPECT_EQ(timelinetest::grabImage(view).pixel(251, 100), background);
}

// A track area in a scroll area whose shown part is 300 pixels tall; the record row is the
// seventh of fourteen 58-pixel rows (y 361 to 419).
class RecordBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        timelinetest::loadSlices();
        view->resize(800, 10);
        view->setDelegate(&delegate);
        QList<TrackView*> rows;
        for (int i = 0; i < 14; ++i)
            rows.append(makeRow(i == 6 ? TrackType::Record : TrackType::PIP, 58));
        record = rows[6];
        view->setArrTrackViews(rows);
        // Fourteen rows of 58 + 2 pixels make the view 1 + 14 * 60 = 841 tall, so the 300-pixel
        // area can scroll by up to 541.
        view->flushViews();
        area.setWidget(view);
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(800, 300);
        area.show();
        // Puts the playhead's middle column at 120, where the tests expect the record bar to
        // begin.
        view->seekPositionView()->move(119, 0);
    }

    int shownTop() const { return area.verticalScrollBar()->value(); }

    QScrollArea area;
    TimelineView* view = new TimelineView;  // the scroll area's from SetUp on
    // Has to stay below view, because members are initialised in the order of declaration and this
    // one dereferences it.
    FakeTimelineDelegate delegate{*view};
    TrackView* record = nullptr;
};

TEST_F(RecordBarTest, BarStartsAtThePlayheadOnTheRecordRowAndGrows)
{
    view->startAudioRecord();
    ASSERT_EQ(view->dragFlagViews().size(), 1);
    DragFlagView* bar = view->dragFlagViews().first();
    EXPECT_EQ(bar->dragFlagType(), DragFlagView::RecordFlag);
    EXPECT_EQ(bar->trackType(), TrackType::Audio);
    EXPECT_EQ(bar->trimBorderImageName(), "timeline-otherclip-trim");
    // The bar starts at the playhead's middle, 119 + 1, with no width until the first progress
    // report.
    EXPECT_EQ(bar->geometry(), QRect(120, record->y(), 0, 58));

    view->audioRecordProcessChanging(75);
    EXPECT_EQ(bar->geometry(), QRect(120, record->y(), 75, 58));
    view->audioRecordFinished();
    EXPECT_TRUE(view->dragFlagViews().isEmpty());
}

TEST_F(RecordBarTest, ARowBelowTheShownPartComesInWithItsBottomAtTheBottom)
{
    ASSERT_EQ(shownTop(), 0);
    view->startAudioRecord();
    // The record row ends at 361 + 58 = 419, so the area scrolls just far enough, to 119.
    EXPECT_EQ(shownTop() + 300, record->y() + record->height());
}

TEST_F(RecordBarTest, ARowAboveTheShownPartComesInWithItsTopAtTheTop)
{
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    // At the bottom the shown part starts at 541, well below the record row's end at 419.
    ASSERT_GT(shownTop(), record->y() + record->height());
    view->startAudioRecord();
    EXPECT_EQ(shownTop(), record->y());
}

TEST_F(RecordBarTest, AHiddenRecordRowIsShownFirst)
{
    record->hide();
    view->flushViews();
    ASSERT_EQ(view->height(), 1 + 13 * 60);
    view->startAudioRecord();
    // The view makes the row visible and asks its delegate for one new layout before it places the
    // bar; otherwise the bar would get an outdated y.
    EXPECT_EQ(delegate.relayouts, 1);
    EXPECT_FALSE(record->isHidden());
    EXPECT_EQ(view->height(), 1 + 14 * 60);
    EXPECT_EQ(view->dragFlagViews().first()->y(), record->y());
}

TEST_F(RecordBarTest, WithoutARecordRowTheBarHasNoHeightAndNothingScrolls)
{
    view->setArrTrackViews({makeRow(TrackType::Video, 69)});
    view->flushViews();
    // A single row needs only 72 pixels, which the area shows whole; the minimum height creates
    // the scroll range that makes the value 200 possible.
    view->setMinHeight(1000);
    view->flushViews();
    area.verticalScrollBar()->setValue(200);
    view->startAudioRecord();
    EXPECT_EQ(view->dragFlagViews().first()->height(), 0);
    EXPECT_EQ(shownTop(), 200);
}

TEST_F(RecordBarTest, EveryScrollIsReported)
{
    // Drops whatever SetUp reported, so that the entry checked below comes from this scroll.
    delegate.scrolled.clear();
    area.verticalScrollBar()->setValue(120);
    ASSERT_FALSE(delegate.scrolled.empty());
    // The report is the shown part in track-area coordinates, not the distance scrolled.
    EXPECT_EQ(delegate.scrolled.back(), QRect(0, 120, 800, 300));
}

}  // namespace
