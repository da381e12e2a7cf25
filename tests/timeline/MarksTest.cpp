// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineTestSupport.h"

#include "timeline/DragFlagView.h"
#include "timeline/LineSeprateView.h"
#include "timeline/MarkTimelineView.h"
#include "timeline/MarkTrackView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Checks the column of track heads beside the timeline, a single head's icon, and the ghost shown
// while dragging. Sizes are chosen so that the expected pixels can be worked out by hand, and odd
// heights bring out the truncation. Ownership is checked through QPointer, which turns null once
// its widget is deleted.
MarkTrackView* makeHead(int height)
{
    auto* head = new MarkTrackView;
    head->resize(48, height);
    return head;
}

QPixmap redSquare(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::red);
    return picture;
}

TEST(MarkTimelineView, HeadsStandAtTheHeightsOfTheirRows)
{
    timelinetest::loadSlices();
    MarkTimelineView column;
    column.resize(48, 10);
    const QList<MarkTrackView*> heads{makeHead(69), makeHead(26), makeHead(58)};
    column.setArrMarkTrackViews(heads);
    column.flushViews();

    // The rows add up from the top: 1 + 69 + 2 + 26 + 2 + 58 = 158. The second head therefore
    // starts at 72 and the third at 100.
    EXPECT_EQ(column.height(), 158);
    EXPECT_EQ(heads[0]->geometry(), QRect(0, 1, 48, 69));
    EXPECT_EQ(heads[1]->geometry(), QRect(0, 72, 48, 26));
    EXPECT_EQ(heads[2]->geometry(), QRect(0, 100, 48, 58));
    const auto separators = column.findChildren<LineSeprateView*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(separators.size(), 3);
    EXPECT_EQ(separators[1]->geometry(), QRect(0, 98, 48, 2));
    EXPECT_EQ(separators[1]->sliceName(), "timeline_head_lineseprate");

    // A minimum above the 158 pixels of content stretches the column but must not move the heads.
    column.setMinHeight(400);
    column.flushViews();
    EXPECT_EQ(column.height(), 400);
    EXPECT_EQ(heads[2]->y(), 100);
    // Laying out again must replace or reuse the separators; if they piled up, the count would
    // pass three.
    EXPECT_EQ(column.findChildren<LineSeprateView*>(Qt::FindDirectChildrenOnly).size(), 3);

    column.resize(48, 500);
    column.sortMarkTrackViewsFrame();
    EXPECT_EQ(heads[1]->y(), 72);
    EXPECT_EQ(column.findChildren<LineSeprateView*>(Qt::FindDirectChildrenOnly).size(), 3);

    QPointer<MarkTrackView> old = heads[0];
    column.setArrMarkTrackViews({});
    // Deferred deletions run only when their events are delivered, so they are flushed by hand
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST(MarkTimelineView, FollowsTheTrackAreaAndIgnoresTheWheel)
{
    QScrollArea area;
    auto* column = new MarkTimelineView;
    column->resize(48, 10);
    column->setMinHeight(600);
    column->flushViews();
    // The scroll area takes ownership of the column, which is why the column is made with new.
    area.setWidget(column);
    area.setFrameShape(QFrame::NoFrame);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.resize(48, 200);
    area.show();

    // An angle delta of -120 is one notch down, which would scroll the area if the column let the
    // event through to it.
    QWheelEvent wheel(QPointF(10, 10), column->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(column, &wheel);
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);

    // The column is 600 high in a 200 high area, so the scroll range is 400 and the rectangle's
    // top, 150, can be reached exactly. Its x and width do not fit the 48 pixel column and must
    // not matter.
    column->scrollWheelWithTimeline(QRect(300, 150, 800, 200));
    EXPECT_EQ(area.verticalScrollBar()->value(), 150);
}

TEST(MarkTrackView, CentresItsIconTruncatingTheOffsets)
{
    MarkTrackView head;
    head.resize(48, 69);
    EXPECT_EQ(timelinetest::grabImage(head).pixel(24, 34), 0u) << "no image, nothing drawn";

    head.setImage(redSquare(24, 24));
    // x = (48 - 24) / 2 = 12; 22 pixels (45 / 2, truncated) below, so 23 above.
    QImage image = timelinetest::grabImage(head);
    // The 24 pixel square covers x 12 to 35 and y 23 to 46. Two opposite corners are checked
    // first, then pixels just outside the left, top and bottom edges.
    EXPECT_EQ(image.pixel(12, 23), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(35, 46), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(11, 23), 0u);
    EXPECT_EQ(image.pixel(12, 22), 0u);
    EXPECT_EQ(image.pixel(12, 47), 0u);

    // A picture larger than the 48 by 69 head gives negative offsets, and the head must still be
    // covered from corner to corner.
    head.setImage(redSquare(60, 80));
    image = timelinetest::grabImage(head);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(47, 68), qRgb(255, 0, 0));
}

TEST(DragFlagView, NamesItsSliceByTrackTypeAndOwnsItsAttachedGhost)
{
    DragFlagView ghost;
    // The ghost must let mouse events through to the views beneath it.
    EXPECT_TRUE(ghost.testAttribute(Qt::WA_TransparentForMouseEvents));
    const std::pair<TrackType, const char*> names[] = {
        {TrackType::Video, "timeline-vclip-trim"},     {TrackType::Effect, "timeline-otherclip-trim"},
        {TrackType::PIP, "timeline-pipclip-trim"},     {TrackType::Title, "timeline-otherclip-trim"},
        {TrackType::Audio, "timeline-otherclip-trim"}, {TrackType::Music, "timeline-otherclip-trim"}};
    for (const auto& [type, name] : names) {
        ghost.setTrackType(type);
        EXPECT_EQ(ghost.trimBorderImageName(), name) << toStored(type);
    }

    QPointer<DragFlagView> title = new DragFlagView;
    QPointer<DragFlagView> second = new DragFlagView;
    {
        DragFlagView owner;
        owner.setAttachedView(title);
        // Attaching the same ghost twice must not delete it, as a plain "delete the old, keep the
        // new" would.
        owner.setAttachedView(title);
        EXPECT_FALSE(title.isNull());
        owner.setAttachedView(second);
        // No events are delivered in between, so the replaced ghost must be deleted at once rather
        // than later.
        EXPECT_TRUE(title.isNull());
    }
    EXPECT_TRUE(second.isNull());
}

}  // namespace
