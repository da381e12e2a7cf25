// SPDX-License-Identifier: GPL-3.0-or-later
// The mosaic overlay on a 400 × 300 picture: where the selected rectangle and its handles are
// drawn, the hover zones, picking by a press (also after a deletion left a gap), the moves and
// resizes with their limits, and what the release reports.

#include "OverlayStage.h"

#include "editors/MosaicEditView.h"
#include "editors/MosaicEditViewDelegate.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

using editorstest::OverlayStage;

// The rectangles and the selection, as the power tools window keeps them: entries by index
// (gaps allowed), the selection following picks, edits written back.
class FakeMosaics : public MosaicEditViewDataSource, public MosaicEditViewDelegate {
public:
    // With gaps this count is smaller than the highest index plus one: entries 0 and 2 give 2. A
    // view that looped up to it would miss entry 2, which is why the used indices are served
    // separately.
    int numberOfItemsInMosaicEditView(MosaicEditView*) const override { return int(items.size()); }
    int mosaicEditViewSelectedIndex(MosaicEditView*) const override { return selected; }
    // value() gives a default item for a missing index and, unlike operator[], adds no entry to
    // the map.
    MosaicEditItem mosaicEditViewItemAtIndex(MosaicEditView*, int index) const override { return items.value(index); }
    QList<int> mosaicEditViewUsedIndices(MosaicEditView*) const override { return items.keys(); }

    void mosaicEditViewSelectedItemChanged(MosaicEditView* view, int index) override
    {
        // The selection has to change before the view repaints, because the view asks this object
        // for the selected index instead of keeping the one it reported.
        picks.append(index);
        selected = index;
        view->update();
    }
    // The call carries no index, so the result goes to the entry selected at that moment. When one
    // drag both picks and moves, the pick must therefore arrive first.
    void mosaicEditViewSelectedItemEditMosaicRect(MosaicEditView*, const MosaicEditItem& item) override
    {
        reports.append(item);
        items[selected] = item;
    }

    QMap<int, MosaicEditItem> items;
    int selected = 0;
    QList<int> picks;
    QList<MosaicEditItem> reports;
};

// As fractions of the 400 × 300 stage: the centre is (200, 150) and the half sizes are 40 and 30,
// so x runs from 160 to 240 and y from 120 to 180.
constexpr MosaicEditItem kMiddle{0.5, 0.5, 0.2, 0.2};  // (160, 120) sized 80 × 60

// Each test starts with entry 0 at kMiddle and selected. Edits are written back into `mosaics`, so
// a second drag in the same test starts from the result of the first.
class MosaicEditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mosaics.items[0] = kMiddle;
        view = new MosaicEditView;
        view->setDataSource(&mosaics);
        view->setDelegate(&mosaics);
        stage.stage(view);
    }

    // Looks at the last report only, so a test with several drags has to call it after each one.
    // The tolerance absorbs the rounding of turning points back into fractions.
    void expectReported(const MosaicEditItem& expected)
    {
        ASSERT_FALSE(mosaics.reports.isEmpty());
        const MosaicEditItem& got = mosaics.reports.last();
        EXPECT_NEAR(got.centerX, expected.centerX, 1e-9);
        EXPECT_NEAR(got.centerY, expected.centerY, 1e-9);
        EXPECT_NEAR(got.width, expected.width, 1e-9);
        EXPECT_NEAR(got.height, expected.height, 1e-9);
    }

    // Declared before the stage so that it is destroyed after it: the stage's window deletes the
    // view as its child, and the view holds plain pointers to this object until then.
    FakeMosaics mosaics;
    OverlayStage stage;
    MosaicEditView* view = nullptr;
};

// Clockwise from the middle of the left edge, with y upwards: (160, 180) is the top left corner
// and (160, 120) the bottom left one.
const QPointF kHandles[] = {{160, 150}, {160, 180}, {200, 180}, {240, 180},
                            {240, 150}, {240, 120}, {200, 120}, {160, 120}};

}  // namespace

TEST_F(MosaicEditViewTest, DrawsTheSelectedRectangleWithEightGreenHandlesOverThePicture)
{
    const QImage image = stage.grabbed();
    EXPECT_EQ(view->selectedMosaicRect(), QRectF(160, 120, 80, 60));
    for (QPointF handle : kHandles)
        EXPECT_TRUE(OverlayStage::greenNear(image, handle)) << handle.x() << ", " << handle.y();
    // The outline between the handles, and the picture showing through inside and outside.
    EXPECT_EQ(image.pixelColor(OverlayStage::at({180, 120})), QColor(Qt::black));
    // On the right edge, halfway between the handles at y 150 and y 180, so neither handle covers
    // the black line.
    EXPECT_EQ(image.pixelColor(OverlayStage::at({240, 165})), QColor(Qt::black));
    // The value is the stage window's own background, so an overlay that filled its area, even
    // faintly, would fail here.
    EXPECT_EQ(image.pixelColor(OverlayStage::at({200, 150})), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(OverlayStage::at({100, 50})), QColor(128, 128, 128));
}

TEST_F(MosaicEditViewTest, HoverZonesReachThreePointsAroundEdgesAndCorners)
{
    // The zones follow the handles and not the whole border: (160, 135) lies on the left edge but
    // 15 points from the nearest handle, so it moves. Outwards, 2 points from the left handle at
    // (158, 150) still resize, while 4 points at (156, 150) give nothing.
    const struct {
        QPointF at;
        int zone;
    } cases[] = {
        {{160, 120}, MosaicEditView::CursorLeftBottom},  {{158, 150}, MosaicEditView::CursorLeft},
        {{162, 182}, MosaicEditView::CursorLeftTop},     {{160, 135}, MosaicEditView::CursorMove},
        {{200, 118}, MosaicEditView::CursorBottom},      {{200, 182}, MosaicEditView::CursorTop},
        {{242, 118}, MosaicEditView::CursorRightBottom}, {{240, 150}, MosaicEditView::CursorRight},
        {{238, 180}, MosaicEditView::CursorRightTop},    {{200, 150}, MosaicEditView::CursorMove},
        {{156, 150}, MosaicEditView::CursorNone},        {{100, 100}, MosaicEditView::CursorNone},
    };
    for (const auto& c : cases) {
        stage.hover(c.at);
        EXPECT_EQ(view->cursorType(), c.zone) << c.at.x() << ", " << c.at.y();
        // Checked both ways: the arrow appears exactly when there is no zone, and every other zone
        // shows some other shape.
        EXPECT_EQ(view->cursor().shape() == Qt::ArrowCursor, c.zone == MosaicEditView::CursorNone);
    }
}

// Two limits are at work. The selected rectangle reacts to the pointer slightly outside its
// border, while an unselected one takes a press only from a few points inside: 2 are too few, 4
// are enough.
TEST_F(MosaicEditViewTest, APressPicksOnlyWellInsideARectangleWhileHoveringReachesBeyondIt)
{
    mosaics.items[1] = {0.15, 0.5, 0.2, 0.2};  // x 20 to 100
    mosaics.selected = 1;
    stage.hover({158, 150});  // 2 outside the selected one's neighbour: nothing there
    EXPECT_EQ(view->cursorType(), MosaicEditView::CursorNone);
    stage.hover({102, 150});  // 2 outside the selected one
    EXPECT_EQ(view->cursorType(), MosaicEditView::CursorRight);

    // From and to are the same, so this is a press, four moves on the spot and a release.
    stage.drag({162, 150}, {162, 150});  // 2 inside item 0's border
    EXPECT_TRUE(mosaics.picks.isEmpty());
    EXPECT_EQ(mosaics.selected, 1);

    stage.drag({164, 150}, {164, 150});
    EXPECT_EQ(mosaics.picks, QList<int>{0});
    // The view was told nothing directly. It returns item 0's rectangle because the pick changed
    // the selection in the data source.
    EXPECT_EQ(view->selectedMosaicRect(), QRectF(160, 120, 80, 60));
    expectReported(kMiddle);  // a click without a drag reports the rectangle unchanged
}

TEST_F(MosaicEditViewTest, AfterADeletionTheEntriesBeyondTheGapAreStillPickedAndMoved)
{
    // Entry 0 is moved out of the way, to x 20 to 100, so that the press at (200, 150) can only
    // hit entry 2.
    mosaics.items[0] = {0.15, 0.5, 0.2, 0.2};
    mosaics.items[2] = kMiddle;  // entry 1 of three was deleted
    // A single drag picks entry 2 and moves it. The map holds two entries, so a search through
    // indices 0 and 1 would not find it. The selection was 0 before, and the report must land in
    // entry 2.
    stage.drag({200, 150}, {240, 180});
    EXPECT_EQ(mosaics.picks, QList<int>{2});
    EXPECT_EQ(mosaics.selected, 2);
    expectReported({0.6, 0.4, 0.2, 0.2});
}

TEST_F(MosaicEditViewTest, MovingReportsTheNewCentreWithYFromTheTop)
{
    // The pointer goes 40 right and 30 up, a tenth of each side. The centre's x grows from 0.5 to
    // 0.6, while its y falls to 0.4 because the report counts from the top and the stage from the
    // bottom.
    stage.drag({200, 150}, {240, 180});
    expectReported({0.6, 0.4, 0.2, 0.2});
    EXPECT_FALSE(view->isDragging());
}

TEST_F(MosaicEditViewTest, ARectangleMovedPastABorderEndsFlushWithIt)
{
    // The centre can go no further than half a width from the border: 400 - 40 = 360, which is 0.9
    // of the width.
    stage.drag({200, 150}, {500, 150});
    expectReported({0.9, 0.5, 0.2, 0.2});
    // Starts at the centre the first drag left, (360, 150). Downwards the centre stops 30 points
    // above the bottom, which is 270 from the top, or 0.9.
    stage.drag({360, 150}, {360, -200});
    expectReported({0.9, 0.9, 0.2, 0.2});
}

TEST_F(MosaicEditViewTest, EdgesAndCornersResizeDownToTwentyPointsWithTheOppositeSideFixed)
{
    mosaics.items[0] = {0.5, 0.5, 0.075, 0.2};  // x 185 to 215, y 120 to 180
    // Following the pointer would leave a width of 15. The left edge stops at 195 instead, 20
    // points from the right edge, which stays at 215.
    stage.drag({185, 150}, {200, 150});
    EXPECT_EQ(view->dragRect(), QRectF(195, 120, 20, 60));

    // The drag before wrote its result into entry 0, so the start rectangle is put back before
    // each case.
    mosaics.items[0] = kMiddle;
    stage.drag({240, 120}, {300, -50});  // the bottom right corner, past the bottom border
    // The right edge follows to 300 and the bottom one stops at 0. The top left corner stays at
    // (160, 180), which makes the size 140 × 180.
    EXPECT_EQ(view->dragRect(), QRectF(160, 0, 140, 180));

    mosaics.items[0] = kMiddle;
    stage.drag({200, 180}, {200, 100});  // the top edge, down past the bottom one
    // The rectangle does not flip over: the bottom edge stays at 120 and the height stops at 20.
    EXPECT_EQ(view->dragRect(), QRectF(160, 120, 80, 20));

    mosaics.items[0] = kMiddle;
    stage.drag({240, 150}, {600, 150});  // the right edge, past the border
    // The right edge stops at 400, so the width is 400 - 160 = 240.
    EXPECT_EQ(view->dragRect(), QRectF(160, 120, 240, 60));
}

TEST_F(MosaicEditViewTest, WithoutASelectionNothingIsDrawnOrDone)
{
    mosaics.selected = -1;
    view->update();
    const QImage image = stage.grabbed();
    for (QPointF handle : kHandles)
        EXPECT_FALSE(OverlayStage::greenNear(image, handle));
    // The left handle of entry 0 would be here. The entry still exists, so it is the missing
    // selection alone that silences the zone.
    stage.hover({160, 150});
    EXPECT_EQ(view->cursorType(), MosaicEditView::CursorNone);
    // Starts outside entry 0, so the press has nothing to pick and the drag has nothing to move.
    stage.drag({100, 100}, {150, 150});
    EXPECT_TRUE(mosaics.reports.isEmpty());
    EXPECT_TRUE(mosaics.picks.isEmpty());
}

TEST_F(MosaicEditViewTest, WithoutADelegateTheDragShowsAndNothingIsReported)
{
    view->setDelegate(nullptr);
    stage.hover({200, 150});
    stage.press({200, 150});
    stage.moveHeld({220, 160});
    EXPECT_TRUE(view->isDragging());
    // The move of 20 right and 10 up is applied to the corner (160, 120).
    EXPECT_EQ(view->dragRect(), QRectF(180, 130, 80, 60));
    // The data source still holds kMiddle, so the handle at the new corner can only come from the
    // view's own drag rectangle.
    EXPECT_TRUE(OverlayStage::greenNear(stage.grabbed(), {180, 130}));
    stage.release({220, 160});
    EXPECT_TRUE(mosaics.reports.isEmpty());

    // With no data source the view has no rectangle to draw or drag, although `mosaics` still has
    // its entry.
    view->setDataSource(nullptr);
    stage.drag({200, 150}, {220, 160});
    EXPECT_FALSE(OverlayStage::greenNear(stage.grabbed(), {160, 120}));
}
