// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineStage.h"
#include "engine/com/ComPtr.h"
#include "engine/program/MediaResource.h"
#include "model/core/GlobalKeys.h"
#include "model/resources/ResourceDragData.h"
#include "timeline/DragFlagView.h"
#include "timeline/ResourceDropTarget.h"
#include "timeline/SeekTimePositionView.h"
#include "timeline/TimelineView.h"
#include "timeline/TrackView.h"
#include "timeline/TransitionView.h"
#include "timeline/VideoClipView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using timelinetest::TimelineStage;

// A library resource of `type`: a transition lasts 4 s (400 pixels), anything else 5 s.
std::shared_ptr<CommonResource> resource(const char* name, ResourceType type)
{
    engine::MediaResource::Description description;
    // Only transitions get their own kind here. Titles, images and intros are all made as effects
    // and told apart by the type set below.
    description.kind = type == ResourceType::Transition ? NLE_RESOURCE_TRANSITION : NLE_RESOURCE_EFFECT;
    description.name = QString::fromLatin1(name);
    auto made = CommonResource::resourceWithPointer(makeCom<engine::MediaResource>(description).get());
    made->setType(type);
    return made;
}

// Drag events hold just a pointer to the mime data, so the caller must keep the result alive until
// its last event has been sent.
std::unique_ptr<QMimeData> dragOf(const CommonResourceList& resources)
{
    return std::unique_ptr<QMimeData>(ResourceDragData::mimeDataWithResources(resources));
}

// Drags are played by sending Qt events straight to the view. sendEvent returns after the event
// was handled, so a test can check the outcome at once. Qt passes a move, leave or drop on to the
// widget that accepted the enter, so each drag has to begin with enter().
class DropTargetTest : public ::testing::Test {
protected:
    // Each sends one drag event at `point` and answers whether the view took it as a copy.
    bool enter(const QMimeData& data, const QPoint& point)
    {
        QDragEnterEvent event(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
        // Being accepted is not enough: the event offers copy and move, and a view that settled on
        // move gives false.
        return event.isAccepted() && event.dropAction() == Qt::CopyAction;
    }
    bool moveTo(const QMimeData& data, const QPoint& point)
    {
        QDragMoveEvent event(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
        return event.isAccepted() && event.dropAction() == Qt::CopyAction;
    }
    void drop(const QMimeData& data, const QPoint& point)
    {
        QDropEvent event(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    void leave()
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(&view, &event);
    }

    // Each ghost's row type (none for a ghost on no row) and frame in the row.
    using Ghosts = std::vector<std::pair<std::optional<TrackType>, QRect>>;
    // Frames are relative to the row, so y is 0 for a ghost at the top of its row, whichever row
    // that is. Order counts when lists are compared. A ghost attached to another one is not listed
    // and has to be reached through attachedView().
    Ghosts ghosts() const
    {
        Ghosts found;
        for (const DragFlagView* ghost : view.dragFlagViews()) {
            const auto* row = qobject_cast<const TrackView*>(ghost->parentWidget());
            found.emplace_back(row ? std::optional(row->trackType()) : std::nullopt, ghost->geometry());
        }
        return found;
    }

    // Must stay ahead of the two references below, which are bound to parts of it in order of
    // declaration.
    TimelineStage stage;
    timelinetest::FakeTimelineController& controller = stage.controller;
    TimelineView& view = *stage.view;
};

TEST_F(DropTargetTest, FilesGoToTheRowUnderThePointerThatTakesThemAtThePlayhead)
{
    struct Case {
        QPoint point;
        const char* call;
    };
    // The whole call is compared, including the row it names: 2,1 is the second picture-in-picture
    // row. Points over a row that takes no files, or below the rows, fall back to 0,0.
    const Case cases[] = {
        {{700, 280}, "files:/tmp/a.mp4|/tmp/b.mov@6,0,120"},  // music
        {{300, 290}, "files:/tmp/a.mp4|/tmp/b.mov@6,0,120"},  // music, anywhere along it
        {{700, 260}, "files:/tmp/a.mp4|/tmp/b.mov@0,0,120"},  // audio takes no files
        {{700, 170}, "files:/tmp/a.mp4|/tmp/b.mov@2,1,120"},  // second picture-in-picture row
        {{700, 85}, "files:/tmp/a.mp4|/tmp/b.mov@0,0,120"},   // effect
        {{700, 350}, "files:/tmp/a.mp4|/tmp/b.mov@0,0,120"},  // below the rows
    };
    // With the marker's left edge at 119 the drop is expected at 120, whatever x the pointer has.
    view.seekPositionView()->move(119, 0);
    QMimeData data;
    // The web address stands between the two local files to show that it is left out and that the
    // others keep their order.
    data.setUrls(
        {QUrl::fromLocalFile("/tmp/a.mp4"), QUrl("https://example.com/c.mp4"), QUrl::fromLocalFile("/tmp/b.mov")});
    for (const Case& c : cases) {
        // Without this the second case would still see the first one's call, since the full list
        // is compared below.
        controller.calls.clear();
        ASSERT_TRUE(enter(data, c.point));
        EXPECT_EQ(view.draggingType(), ResourceDropTarget::FilesDrag);
        EXPECT_TRUE(view.dragFlagViews().isEmpty()) << "files show no ghosts";
        drop(data, c.point);
        EXPECT_EQ(controller.calls, Calls{c.call});
        EXPECT_EQ(view.draggingType(), ResourceDropTarget::NoDrag);
    }
}

TEST_F(DropTargetTest, OnlyLocalFilesAndOurOwnResourcesAreTaken)
{
    QMimeData remote;
    remote.setUrls({QUrl("https://example.com/c.mp4"), QUrl("ftp://example.com/d.mp4")});
    QMimeData text;
    // A path given as plain text is not a list of URLs and must not be taken for a file.
    text.setText("/tmp/a.mp4");
    const auto title = resource("t", ResourceType::Title);
    // Starts from a valid payload and changes just its last byte. XOR with a nonzero mask cannot
    // give the same byte back, so the data is sure to differ from what was written.
    QByteArray damaged = dragOf({title})->data(NSResourceItemPboardType);
    damaged[damaged.size() - 1] = char(damaged.back() ^ 0x5A);
    QMimeData foreign;
    foreign.setData(NSResourceItemPboardType, damaged);
    // Our own format, but with no resources in it, is refused as well.
    const auto empty = dragOf({});

    for (const QMimeData* data : {&remote, &text, &foreign, empty.get()}) {
        // The point stays the same for all four, so a refusal comes from the data and not from the
        // place.
        EXPECT_FALSE(enter(*data, {300, 230}));
        EXPECT_FALSE(moveTo(*data, {310, 230}));
        EXPECT_EQ(view.draggingType(), ResourceDropTarget::NoDrag);
        EXPECT_TRUE(view.dragFlagViews().isEmpty());
        drop(*data, {310, 230});  // nothing was accepted: nothing is handed over
        leave();
    }
    EXPECT_TRUE(controller.calls.empty());
}

TEST_F(DropTargetTest, ResourcesShowGhostsWhereTheyWouldLandAndAreDroppedThere)
{
    const auto first = resource("fx1", ResourceType::Effect);
    const auto second = resource("fx2", ResourceType::Effect);
    const auto data = dragOf({first, second});
    ASSERT_TRUE(enter(*data, {200, 85}));
    EXPECT_EQ(view.draggingType(), ResourceDropTarget::ResourcesDrag);
    // Ghosts stand end to end. Five seconds are 500 pixels, so the first covers 200 to 700 and the
    // second starts at 700.
    EXPECT_EQ(ghosts(), (Ghosts{{TrackType::Effect, {200, 0, 500, 26}}, {TrackType::Effect, {700, 0, 500, 26}}}));
    ASSERT_TRUE(moveTo(*data, {300, 300}));  // over no row that takes effects
    // The ghosts stay on the effect row while the pointer is elsewhere; only x follows it, giving
    // 300 and 300 + 500 = 800.
    EXPECT_EQ(ghosts(), (Ghosts{{TrackType::Effect, {300, 0, 500, 26}}, {TrackType::Effect, {800, 0, 500, 26}}}));
    ASSERT_TRUE(moveTo(*data, {240, 97}));  // 2 pixels below the effect row still count
    drop(*data, {240, 97});
    // Both resources arrive in one call, at the x of the drop. Filtering by prefix leaves out
    // other calls the drag caused.
    EXPECT_EQ(controller.callsStartingWith("resources"), Calls{"resources:fx1|fx2@1,0,240"});
    EXPECT_TRUE(view.dragFlagViews().isEmpty());
    EXPECT_TRUE(view.dropTarget().draggingResources().isEmpty());
}

TEST_F(DropTargetTest, ResourcesOnTheMainTrackLandAtItsEndAtTheLatest)
{
    const auto picture = resource("p", ResourceType::Image);
    const auto data = dragOf({picture});
    // The pointer at 900 is past the track's end, so the ghost and the drop both use 600, the
    // smaller of the two.
    controller.trackEnd = 600;
    ASSERT_TRUE(enter(*data, {900, 30}));
    EXPECT_EQ(ghosts(), (Ghosts{{TrackType::Video, {600, 0, 500, 69}}}));
    drop(*data, {900, 30});
    EXPECT_EQ(controller.callsStartingWith("resources"), Calls{"resources:p@0,0,600"});
}

TEST_F(DropTargetTest, AResourceWithoutADurationGivesAGhostOfNoWidth)
{
    const auto cell = CommonResource::resourceWithPointer(nullptr);  // no properties at all
    cell->setType(ResourceType::Effect);
    const auto data = dragOf({cell});
    // A missing duration does not make the drag fail: it is accepted and the ghost has its place
    // and height, with width 0.
    ASSERT_TRUE(enter(*data, {200, 85}));
    EXPECT_EQ(ghosts(), (Ghosts{{TrackType::Effect, {200, 0, 0, 26}}}));
}

TEST_F(DropTargetTest, AnIntroShowsASecondGhostOnTheTitleRowWhichHidesAgainWhenTheDragLeaves)
{
    TrackView* titleRow = stage.row(TrackType::Title);
    titleRow->hide();
    // Brings the hidden row into effect before the drag starts, so that the relayout counted after
    // the enter belongs to the drag showing the row again.
    view.flushViews();
    // Far beyond the pointer's 252, so the track's end does not move the ghost.
    controller.trackEnd = 1000;
    const auto intro = resource("intro", ResourceType::IntroCredit);
    const auto data = dragOf({intro});
    ASSERT_TRUE(enter(*data, {252, 130}));  // over a picture-in-picture row
    EXPECT_FALSE(titleRow->isHidden());
    EXPECT_EQ(controller.callsStartingWith("relayout").size(), 1u);
    // The intro goes to the main track although the pointer is over another row. Its title ghost
    // is checked separately below, with the same x and width but the title row's height of 26.
    EXPECT_EQ(ghosts(), (Ghosts{{TrackType::Video, {252, 0, 500, 69}}}));
    DragFlagView* title = view.dragFlagViews().first()->attachedView();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->parentWidget(), titleRow);
    EXPECT_EQ(title->geometry(), QRect(252, 0, 500, 26));
    EXPECT_TRUE(title->isVisible());

    leave();
    // Leaving undoes what the enter did: the row is hidden again, which takes a second relayout.
    EXPECT_TRUE(titleRow->isHidden());
    EXPECT_EQ(controller.callsStartingWith("relayout").size(), 2u);
    EXPECT_TRUE(view.dragFlagViews().isEmpty());
    EXPECT_EQ(view.draggingType(), ResourceDropTarget::NoDrag);
}

// Main-track clips: v0 (0 to 300) with a 60-pixel transition at its end, v1 (300 to 600) and v2
// (600 to 800) without one. The controller allows at most 120 pixels.
TEST_F(DropTargetTest, ATransitionGhostStandsWhereTheTransitionWouldGo)
{
    // This clip starts at 0, so the transition's x inside the clip is also its x on the track: 240
    // to 300.
    auto* v0 = static_cast<VideoClipView*>(stage.addClip(TrackType::Video, 0, "v0", 0, 300));
    auto* transition = new TransitionView;
    transition->setGeometry(240, 0, 60, 69);
    v0->setTransitionView(transition);
    stage.addClip(TrackType::Video, 0, "v1", 300, 300);
    stage.addClip(TrackType::Video, 0, "v2", 600, 200);
    // The fade itself would be 400 pixels long; this limit and the clip's length decide the
    // ghost's width instead.
    controller.widestTransition = 120;
    controller.trackEnd = 800;
    const auto fade = resource("fade", ResourceType::Transition);
    const auto data = dragOf({fade});
    struct Case {
        int pointerX;
        QRect ghost;
        int clipIndex;
    };
    // The width is the smaller of the limit and half the clip. For v1 that is 120 rather than 150,
    // so the ghost starts at 600 - 120 = 480. For v2 it is 100 rather than 120, so it starts at
    // 800 - 100 = 700. On v0 the existing transition's frame is used unchanged.
    const Case cases[] = {
        {452, {480, 0, 120, 69}, 1},   // a clip without one: at its end, as wide as allowed
        {100, {240, 0, 60, 69}, 0},    // a clip with one: in its place
        {1200, {700, 0, 100, 69}, 2},  // beyond the clips: the last one's end, half of it at most
    };
    for (const Case& c : cases) {
        controller.calls.clear();
        ASSERT_TRUE(enter(*data, {c.pointerX, 30}));
        EXPECT_EQ(view.draggingType(), ResourceDropTarget::TransitionDrag);
        EXPECT_EQ(ghosts(), (Ghosts{{TrackType::Video, c.ghost}})) << c.pointerX;
        EXPECT_EQ(view.dropTarget().clipIndexOfNeedAddTransition(), c.clipIndex);
        drop(*data, {c.pointerX, 30});
        // The drop names the clip by its index and passes no position, so the index has to agree
        // with the ghost just shown.
        EXPECT_EQ(controller.calls, Calls{"transition:fade@" + std::to_string(c.clipIndex)});
    }
}

TEST_F(DropTargetTest, ATransitionTheControllerRefusesShowsNoGhost)
{
    // The clip is there so that the refusal comes from the controller and not from an empty track.
    stage.addClip(TrackType::Video, 0, "v0", 0, 300);
    controller.transitionsAllowed = false;
    const auto fade = resource("fade", ResourceType::Transition);
    const auto data = dragOf({fade});
    EXPECT_FALSE(enter(*data, {100, 30}));
    EXPECT_FALSE(moveTo(*data, {120, 30}));
    EXPECT_TRUE(view.dragFlagViews().isEmpty());
    EXPECT_EQ(view.draggingType(), ResourceDropTarget::NoDrag);
}

TEST_F(DropTargetTest, ABlockedTimelineTakesNoDrop)
{
    controller.accept = false;
    QMimeData data;
    // A local file is accepted when the controller allows it, so only the blocked state can
    // explain the refusal here.
    data.setUrls({QUrl::fromLocalFile("/tmp/a.mp4")});
    EXPECT_FALSE(enter(data, {100, 30}));
    drop(data, {100, 30});
    EXPECT_TRUE(controller.calls.empty());
}

TEST_F(DropTargetTest, NearTheRightEdgeADragScrollsUntilItLeavesOrDrops)
{
    const auto effect = resource("fx", ResourceType::Effect);
    const auto data = dragOf({effect});
    QScrollBar* bar = stage.area.horizontalScrollBar();
    ASSERT_TRUE(enter(*data, {500, 85}));
    EXPECT_FALSE(view.isAutoScrolling());
    ASSERT_TRUE(moveTo(*data, {985, 85}));
    EXPECT_TRUE(view.isAutoScrolling());
    // The pointer rests while the event loop runs, so the bar moves by auto-scrolling alone. The
    // wait ends as soon as it reaches 50, or fails after two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 50; }, 2000));
    // A pointer held at 985 over a view scrolled by 50 is at 1035 on the track; the bound leaves
    // three pixels of slack.
    EXPECT_GE(view.dragFlagViews().first()->x(), 1032) << "the ghost travels with the view";
    leave();
    EXPECT_FALSE(view.isAutoScrolling());

    const int shown = bar->value();  // drag points are the track area's
    // Adding the scroll offset puts the pointer back at the same distance from the visible edge.
    // After scrolling by 50, a plain 985 would lie 50 pixels further left on screen.
    ASSERT_TRUE(enter(*data, {985 + shown, 85}));
    EXPECT_TRUE(view.isAutoScrolling());
    drop(*data, {985 + shown, 85});
    EXPECT_FALSE(view.isAutoScrolling());
}

}  // namespace
