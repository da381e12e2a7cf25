// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridStage.h"
#include "library/ItemView.h"
#include "library/LibraryAccessibility.h"
#include "library/ResourceListPreview.h"
#include "library/ResourceListView.h"
#include "library/ResourceListViewDataSource.h"
#include "library/ResourceListViewDelegate.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// A list of `count` resources in a parent `parentHeight` tall; it writes down each applied
// index.
class ListStage : public ResourceListViewDataSource, public ResourceListViewDelegate {
public:
    // Sizes, gaps, data source and delegate are all set before reloadData(), which lays the cells
    // out from them. The list starts 10 tall, so the heights the tests read come from that layout.
    // The default parent height of 50 is less than the rows need in the tests, which lets the rows
    // decide the list's height.
    ListStage(int count, int width, QSizeF item, QSizeF gap, int parentHeight = 50)
    {
        librarytest::loadSkins();
        for (int i = 0; i < count; ++i)
            resources.append(librarytest::resource(QStringLiteral("Motion %1").arg(i)));
        parent.resize(width, parentHeight);
        list = new ResourceListView(&parent);
        list->resize(width, 10);
        list->setItemSize(item);
        list->setInterSize(gap);
        list->setDataSource(this);
        list->setDelegate(this);
        list->reloadData();
        parent.show();
    }

    int numberOfItemsInResourceListView(ResourceListView*) override { return int(resources.size()); }
    std::shared_ptr<CommonResource> resourceListViewResourceObjectAtIndex(ResourceListView*, int index) override
    {
        return resources.value(index);
    }
    void selectedViewOfIndex(ResourceListView*, int index) override
    {
        applied.push_back("apply " + std::to_string(index));
    }

    // Owns `list` as its Qt parent, so the list is deleted with it.
    QWidget parent;
    ResourceListView* list;
    CommonResourceList resources;
    Calls applied;
};

// Two columns of 100 leave 100 of the 300 points, shared by three gaps: 33.333 each. Item 1 thus
// starts at 33.333 + 100 + 33.333 = 166.667, and item 2 opens the second row at 10 + 90 + 10 =
// 110.
TEST(ResourceListViewTest, ColumnsSpreadEvenlyOverTheWidth)
{
    ListStage stage(5, 300, {100, 90}, {10, 10});
    EXPECT_EQ(stage.list->columns(), 2);
    EXPECT_NEAR(stage.list->horizontalGap(), 33.333, 0.001);
    EXPECT_NEAR(stage.list->rectOfIndex(1).x(), 166.667, 0.001);
    EXPECT_EQ(stage.list->rectOfIndex(2).y(), 110);
    EXPECT_EQ(stage.list->height(), 310);                                   // 3 rows of 100 and a gap
    EXPECT_EQ(stage.list->cellAt(1)->geometry(), QRect(166, 10, 100, 90));  // origin cut to whole points

    // The rows still need 310, but the parent is 400 tall, and the list fills it.
    ListStage tall(5, 300, {100, 90}, {10, 10}, 400);
    EXPECT_EQ(tall.list->height(), 400);
}

// An item wider than the list still gets a column. The gap is (60 - 100) / 2 = -20, so a cell
// spans x from -20 to 80 and x = 0 hits it; y = 150 lies in the second row, which spans 110 to
// 200.
TEST(ResourceListViewTest, NarrowListHasOneColumn)
{
    ListStage stage(3, 60, {100, 90}, {10, 10});
    EXPECT_EQ(stage.list->columns(), 1);
    EXPECT_EQ(stage.list->height(), 310);
    EXPECT_EQ(stage.list->indexAtPoint(QPointF(0, 150)), 1);  // in its rectangle (gap is negative)
}

// The cells span x from 33.3 to 133.3 and from 166.7 to 266.7, and the rows start at y = 10, 110
// and 210. The point (200, 230) falls where index 5 would be, but five items end at index 4.
TEST(ResourceListViewTest, HitTestLeavesGapsOut)
{
    ListStage stage(5, 300, {100, 90}, {10, 10});
    struct {
        QPointF at;
        int index;
    } const cases[] = {
        {{40, 20}, 0},
        {{200, 20}, 1},
        {{20, 20}, ResourceListView::kNoItem},  // left gap
        {{40, 5}, ResourceListView::kNoItem},   // top gap
        {{40, 230}, 4},
        {{200, 230}, ResourceListView::kNoItem},  // past the last item
        {{-3, 20}, ResourceListView::kNoItem},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stage.list->indexAtPoint(c.at), c.index) << c.at.x() << "," << c.at.y();
}

// Focus starts on cell 0 after the load, so a click there reports nothing. The point (200, 130) is
// row 1, column 1: index 1 * 2 + 1 = 3. Clicking it again or clicking a gap adds no second call.
TEST(ResourceListViewTest, ClickAppliesOnlyANewCell)
{
    ListStage stage(5, 300, {100, 90}, {10, 10});
    EXPECT_EQ(stage.list->focusIndex(), 0);
    EXPECT_TRUE(stage.list->cellAt(0)->isFocus());
    QTest::mouseClick(stage.list, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));  // the focused cell
    EXPECT_EQ(stage.applied, Calls{});
    QTest::mouseClick(stage.list, Qt::LeftButton, Qt::NoModifier, QPoint(200, 130));
    EXPECT_EQ(stage.applied, Calls({"apply 3"}));
    EXPECT_EQ(stage.list->focusIndex(), 3);
    EXPECT_TRUE(stage.list->cellAt(3)->isFocus());
    EXPECT_FALSE(stage.list->cellAt(0)->isFocus());
    QTest::mouseClick(stage.list, Qt::LeftButton, Qt::NoModifier, QPoint(200, 130));
    QTest::mouseClick(stage.list, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));  // a gap
    EXPECT_EQ(stage.applied, Calls({"apply 3"}));
}

TEST(ResourceListViewTest, AssistiveToolsReadTheCellsAndApplyOneWithAPress)
{
    // Installed before the first query, so that the cells are answered for by the library's own
    // interfaces.
    installLibraryAccessibility();
    ListStage stage(5, 300, {100, 90}, {10, 10});
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(stage.list->cellAt(3));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::ListItem);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Motion 3"));
    EXPECT_FALSE(cell->state().selected);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(stage.list->cellAt(0))->state().selected);

    // The press has the effect of a click: the delegate is told and the focus moves. The interface
    // fetched earlier then reports the new state, so it must read the cell afresh and not keep a
    // copy.
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    EXPECT_EQ(stage.applied, Calls({"apply 3"}));
    EXPECT_TRUE(cell->state().selected);
}

TEST(ResourceListViewTest, FocusOperations)
{
    ListStage stage(5, 300, {100, 90}, {10, 10});
    stage.list->setSelectedIndex(2);  // the focus is on the first cell: nothing
    EXPECT_EQ(stage.list->focusIndex(), 0);
    stage.list->refreshAndSelectNewIndex(ResourceListView::kNoItem);
    EXPECT_EQ(stage.list->focusIndex(), 0);
    // Moves the focus off the first cell, without which the setSelectedIndex(1) below would be
    // ignored like the call with 2 above.
    stage.list->refreshAndSelectNewIndex(4);
    EXPECT_EQ(stage.list->focusIndex(), 4);
    stage.list->setSelectedIndex(1);
    EXPECT_EQ(stage.list->focusIndex(), 1);
    EXPECT_TRUE(stage.list->cellAt(1)->isFocus());
    EXPECT_FALSE(stage.list->cellAt(4)->isFocus());
    stage.list->reloadData();
    EXPECT_EQ(stage.list->focusIndex(), 0);
    // Focus moved by code is not reported to the delegate, unlike a click or an assistive press.
    EXPECT_EQ(stage.applied, Calls{});
}

// A preview that writes down what it is asked.
class RecordingPreview : public ResourceListPreview {
public:
    void stop() override { calls.push_back("stop"); }
    // A null view means the preview is taken off its cell; the view is kept so that a test can see
    // which cell holds it.
    void setSuperview(QWidget* view, const QRect&) override
    {
        _superview = view;
        calls.push_back(view ? "attach" : "detach");
    }
    QWidget* superview() const override { return _superview; }
    void setResource(const QVariantMap&) override { calls.push_back("resource"); }
    void play() override { calls.push_back("play"); }

    Calls calls;

private:
    QWidget* _superview = nullptr;
};

// The pointer moving over the list with no button down.
void hover(QWidget* list, QPoint at)
{
    // The event is built by hand and sent directly, so it is handled before hover() returns and
    // the calls can be checked on the next line, wherever the real pointer is.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(list->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list, &move);
}

TEST(ResourceListViewTest, HoverPreviewRestartsOnlyInANewCell)
{
    RecordingPreview preview;
    ResourceListPreview::setShared(&preview);
    ListStage stage(5, 300, {100, 90}, {10, 10});
    hover(stage.list, QPoint(40, 20));
    EXPECT_EQ(preview.calls, Calls({"stop", "detach", "resource", "attach", "play"}));
    EXPECT_EQ(preview.superview(), stage.list->cellAt(0));
    preview.calls.clear();
    hover(stage.list, QPoint(60, 40));  // same cell
    EXPECT_EQ(preview.calls, Calls{});
    hover(stage.list, QPoint(200, 40));
    EXPECT_EQ(preview.calls, Calls({"stop", "detach", "resource", "attach", "play"}));
    EXPECT_EQ(preview.superview(), stage.list->cellAt(1));
    preview.calls.clear();
    // Over a gap the preview stops but stays attached to cell 1, which is why the reload below
    // still has to detach it.
    hover(stage.list, QPoint(20, 40));  // a gap
    EXPECT_EQ(preview.calls, Calls({"stop"}));
    preview.calls.clear();
    stage.list->reloadData();  // the cell holding the preview goes: the preview leaves it first
    EXPECT_EQ(preview.calls, Calls({"stop", "detach"}));
    // The preview lives on this test's stack, so the shared pointer is cleared before it goes;
    // later tests would otherwise reach a dead object.
    ResourceListPreview::setShared(nullptr);
}

// Positions in points are used directly as pixels, which holds at a device pixel ratio of 1. The
// point (5, 5) lies in the gap before the first cell, and one point inside a cell's left edge lies
// on its frame.
TEST(ResourceListViewTest, BackgroundAndFocusedCellPixels)
{
    ListStage stage(2, 300, {100, 90}, {10, 10});
    const QImage picture = stage.list->grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(5, 5)), QColor(65, 65, 65));  // no settings loaded: the default grey
    const QRect cell = stage.list->cellAt(0)->geometry();
    EXPECT_EQ(QColor(picture.pixel(cell.x() + 1, cell.y() + 30)), QColor(0x3B, 0x8E, 0xEA));  // focus frame
    const QRect other = stage.list->cellAt(1)->geometry();
    EXPECT_NE(QColor(picture.pixel(other.x() + 1, other.y() + 30)), QColor(0x3B, 0x8E, 0xEA));
    EXPECT_EQ(QColor(picture.pixel(other.x() + 50, other.y() + 30)), QColor(Qt::black));  // no thumbnail
}

// A cell's thumbnail of another shape than its picture's place (a widescreen movie, a portrait
// clip) keeps its shape, centred between black bars.
TEST(ResourceListViewTest, ACellsThumbnailKeepsItsShapeBetweenBlackBars)
{
    // There is no ListStage here to load the skins, so the test does it before the first cell is
    // drawn.
    librarytest::loadSkins();
    librarytest::expectLetterboxedThumbnails([](const QImage& thumbnail) {
        // A fresh cell without a list for every thumbnail, so nothing carries over from the one
        // before. The picture goes back with the image's place, so the bars can be looked for
        // inside it.
        ItemView cell(QRect(0, 0, 83, 77));
        cell.setImage(thumbnail);
        return std::pair{cell.grab().toImage(), cell.imageRect()};
    });
}

}  // namespace
