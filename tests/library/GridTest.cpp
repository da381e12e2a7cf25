// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridStage.h"
#include "library/LibraryAccessibility.h"
#include "library/StringTruncating.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/resources/ResourceDragData.h"
#include "support/TestEnvironment.h"
#include "toolkit/ImageButton.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

using librarytest::GridStage;
using Calls = std::vector<std::string>;

// --- Caption truncation ---------------------------------------------------------------------

struct TruncationCase {
    const char* text;
    // The ellipsis counts as part of this length: "one two three" cut by characters at 3 gives
    // "on" and the dots, three characters together.
    int length;
    // When true, the cut falls back to the end of a word: at 9 there is room for eight characters
    // beside the dots, "one two " with its space, and the result ends after "two". A single word
    // longer than the limit is still cut inside, as "Super" at 6.
    bool wholeWords;
    QString expected;
};

TEST(StringTruncatingTest, CutsAtWholeWordsOrCharacters)
{
    // One QChar, so it takes up one place of the requested length.
    const QChar dots(0x2026);
    const TruncationCase cases[] = {
        {"one two three", 9, true, QStringLiteral("one two") + dots},
        {"one two three", 3, false, QStringLiteral("on") + dots},
        {"one two three", 0, true, QString()},
        {"one two three", -4, true, QString()},                             // a negative length clamps at 0
        {"one two three", 13, true, QStringLiteral("one two three")},       // fits: unchanged
        {"Supercalifragilistic", 6, true, QStringLiteral("Super") + dots},  // one long word
        {"a b", 2, true, QStringLiteral("a") + dots},
    };
    // EXPECT rather than ASSERT, so one wrong case does not hide the results of those after it.
    for (const TruncationCase& c : cases)
        EXPECT_EQ(veStringByTruncatingEndToLength(QString::fromLatin1(c.text), c.length, c.wholeWords), c.expected)
            << c.text << " to " << c.length;
}

// --- Layout ---------------------------------------------------------------------------------

TEST(GridLayoutTest, SevenTilesMakeTwoRowsOrTheMinimumHeight)
{
    // At 560 points wide there is room for five columns: the fifth tile ends at 14 + 4 x 103 + 80
    // = 506, and a sixth would end at 609. Seven tiles therefore need two rows, which are higher
    // than the 150 points given.
    GridStage small(7, true, QSize(560, 150));
    EXPECT_EQ(small.grid()->height(), 188);  // 2 x (60 + 26) + 2 x 8
    // Tile 5 opens row 1: x = 14, y (upward) = 188 - (8 + 60 + 86) = 34.
    EXPECT_EQ(small.grid()->items()[5]->resourceItemFrame(), QRectF(14, 34, 80, 60));
    // The caption spans 13 to 31 upward, which leaves three points below the thumbnail that starts
    // at 34.
    EXPECT_EQ(small.grid()->items()[5]->itemTitleFrame(), QRectF(14, 13, 80, 18));
    // The bounds cover caption and thumbnail together: they start at the 8 point margin and end at
    // 94, the thumbnail's top edge (34 + 60).
    EXPECT_EQ(small.grid()->items()[5]->resourceBoundsFrame(), QRectF(14, 8, 80, 86));
    // Columns are 103 points apart, so 23 points stay free between two tiles 80 points wide.
    EXPECT_EQ(small.grid()->items()[1]->resourceItemFrame().x(), 14 + 103);
    EXPECT_EQ(small.grid()->width(), 560);

    // The two rows still need just 188 points, so here the height given to the stage decides.
    GridStage tall(7, true, QSize(560, 300));
    EXPECT_EQ(tall.grid()->height(), 300);
    EXPECT_EQ(tall.grid()->minimumGridHeight(), 300);
}

TEST(GridLayoutTest, DownloadCellTakesTheNextCell)
{
    // Ten tiles fill two rows of five exactly, so the extra cell has to open a third row.
    GridStage stage(10, true, QSize(560, 100));
    // The flag is set after the stage was built, so the reload is needed for the layout to take it
    // in.
    stage.showsDownloadCell = true;
    stage.grid()->reloadData();
    // Three rows: 274 points. Without the download cell it would be 2 x 86 + 16 = 188.
    EXPECT_EQ(stage.grid()->height(), 3 * 86 + 16);
    // Index 10: row 2, column 0; its hit rectangle (y upward 8 .. 94) is 180 .. 266 down.
    EXPECT_EQ(stage.takeCalls(), Calls({"download 14,180,80,86"}));
}

TEST(GridLayoutTest, NullTilesAreSkippedAndTheGridFollowsItsViewport)
{
    // Answers null for one row in the middle, so that a gap shows up as a shift between rows and
    // tiles.
    struct HoleySource : GridStage {
        // Virtual calls made while the base constructor runs do not reach this class, so the null
        // tile can come in only with the later reloadData().
        HoleySource() : GridStage(4) {}
        std::unique_ptr<VEResourceItem> mediaBrowserObjectValueForRow(VEResourceBrowserView* view, int row) override
        {
            return row == 1 ? nullptr : GridStage::mediaBrowserObjectValueForRow(view, row);
        }
    } stage;
    stage.grid()->reloadData();
    // ASSERT, because the next check indexes into the list.
    ASSERT_EQ(stage.grid()->items().size(), 3u);
    // After a gap the position in items() is no longer the row: position 1 holds the tile of row
    // 2.
    EXPECT_EQ(stage.grid()->items()[1]->name(), QStringLiteral("Tile 2"));

    // The size is changed on the viewport and not on the grid, so the grid has to follow by
    // itself; processEvents() lets pending resize and layout events through first.
    stage.area()->viewport()->setFixedSize(400, 500);
    QApplication::processEvents();
    EXPECT_EQ(stage.grid()->size(), QSize(400, 500));
}

// --- Mouse and keys -------------------------------------------------------------------------

struct MouseCase {
    const char* name;
    bool multiSelect;
    // Runs on a fresh stage for each case. A script that calls takeCalls() on its way empties the
    // log, so that `calls` describes just the steps after it.
    std::function<void(GridStage&)> act;
    // Compared in order: a list in order of selection, whose last entry is the current tile.
    QList<int> selection;
    Calls calls;
};

TEST(GridMouseTest, SelectionByMouseAndKeys)
{
    // The stages hold twelve tiles in rows of five: 0 to 4, 5 to 9, then 10 and 11.
    const MouseCase cases[] = {
        {"click replaces the selection",
         true,
         [](GridStage& s) {
             s.click(2);
             s.click(4);
         },
         {4},
         {"select 2", "select 4"}},
        {"click on a selected tile keeps the others, it becomes last",
         true,
         [](GridStage& s) {
             s.click(2);
             s.click(5, Qt::ControlModifier);
             s.click(7, Qt::ControlModifier);
             // Drops the reports of the three clicks that set the scene.
             s.takeCalls();
             // A plain click on a tile that is already selected moves it to the end: 2, 5, 7
             // becomes 2, 7, 5. A drag of several tiles depends on this, since its press must not
             // drop the others.
             s.click(5);
         },
         {2, 7, 5},
         {"select 5"}},
        {"ctrl-click deselects",
         true,
         [](GridStage& s) {
             s.click(2);
             s.click(5, Qt::ControlModifier);
             s.click(2, Qt::ControlModifier);
             // The log is emptied after the last click, so this case checks the selection alone.
             // The same holds for the shift-click case below.
             s.takeCalls();
         },
         {5},
         {}},
        {"shift-click adds",
         true,
         [](GridStage& s) {
             s.click(3);
             // Shift adds the one tile and no range: tile 2, between 3 and 1, stays unselected.
             s.click(1, Qt::ShiftModifier);
             s.takeCalls();
         },
         {3, 1},
         {}},
        {"single-select grid keeps one",
         false,
         [](GridStage& s) {
             s.click(3);
             // The modifier has no effect in a single-select grid: tile 1 replaces tile 3 and is
             // reported like a plain click.
             s.click(1, Qt::ControlModifier);
         },
         {1},
         {"select 3", "select 1"}},
        {"rubber band selects in tile order",
         true,
         [](GridStage& s) {
             // Tile 9 lies outside the band drawn below, so its absence from the result shows that
             // the band replaces the old selection.
             s.click(9);
             s.takeCalls();
             // The point (5, 3) is in the left margin, which ends at x = 14, so the press hits no
             // tile and can start a band.
             s.press(QPointF(5, 3));
             // Tile 7 is in row 1, column 2. The band thus touches columns 0 to 2 of two rows,
             // which gives 0, 1, 2 and 5, 6, 7; one report names the first of them.
             s.moveWithButton(s.thumbnailCentre(7));
             s.release(s.thumbnailCentre(7));
         },
         {0, 1, 2, 5, 6, 7},
         {"select 0"}},
        {"rubber band in a single-select grid does nothing",
         false,
         [](GridStage& s) {
             s.press(QPointF(5, 3));
             s.moveWithButton(s.thumbnailCentre(7));
             s.release(s.thumbnailCentre(7));
         },
         {},
         {}},
        {"right click on an unselected tile",
         true,
         [](GridStage& s) {
             s.click(1);
             s.click(2, Qt::ControlModifier);
             s.takeCalls();
             // Tile 3 is outside the selection, so it replaces tiles 1 and 2 before the report is
             // made.
             s.rightClick(s.thumbnailCentre(3));
         },
         {3},
         {"right [3]"}},
        {"right click on a selected tile",
         true,
         [](GridStage& s) {
             s.click(1);
             s.click(2, Qt::ControlModifier);
             s.takeCalls();
             // The selection of 1 and 2 stays, yet the report names just the tile under the
             // pointer.
             s.rightClick(s.thumbnailCentre(2));
         },
         {1, 2},
         {"right [2]"}},
        {"right click on empty space",
         true,
         [](GridStage& s) {
             s.click(1);
             s.takeCalls();
             // Empty space clears the selection and is still reported, with an empty list.
             s.rightClick(QPointF(5, 3));
         },
         {},
         {"right []"}},
        {"double click on the thumbnail",
         true,
         [](GridStage& s) { s.doubleClick(s.thumbnailCentre(6)); },
         {6},
         {"select 6", "double 6"}},
        {"double click on the caption",
         true,
         [](GridStage& s) { s.doubleClick(s.captionCentre(6)); },
         {6},
         {"select 6", "title 6"}},
        {"ctrl+A selects all",
         true,
         [](GridStage& s) { s.key(Qt::Key_A, Qt::ControlModifier); },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {"select 0"}},
        {"ctrl+A in a single-select grid",
         false,
         [](GridStage& s) {
             s.click(3);
             s.takeCalls();
             // Select-all is ignored here: the selection stays as it was and nothing is reported.
             s.key(Qt::Key_A, Qt::ControlModifier);
         },
         {3},
         {}},
        {"Delete and Backspace report the selection",
         true,
         [](GridStage& s) {
             s.click(4);
             s.click(1, Qt::ControlModifier);
             s.takeCalls();
             // The list is in order of selection, 4 before 1. The key removes nothing by itself,
             // so the Backspace that follows reports the same two tiles.
             s.key(Qt::Key_Delete);
             s.key(Qt::Key_Backspace);
         },
         {4, 1},
         {"delete [4,1]", "delete [4,1]"}},
        {"Delete in a single-select grid",
         false,
         [](GridStage& s) {
             s.click(4);
             s.takeCalls();
             // In a single-select grid the key reports nothing, although tile 4 is selected.
             s.key(Qt::Key_Delete);
         },
         {4},
         {}},
    };
    for (const MouseCase& c : cases) {
        // A new stage for each case, so neither a selection nor a log entry carries over.
        GridStage stage(12, c.multiSelect);
        c.act(stage);
        EXPECT_EQ(stage.grid()->resourceSelectedIndexs(), c.selection) << c.name;
        EXPECT_EQ(stage.takeCalls(), c.calls) << c.name;
    }
}

TEST(GridMouseTest, AClickThatTheDelegateRefusesChangesOnlyTheSelection)
{
    struct Refusing : GridStage {
        Refusing() : GridStage(12) {}
        // Refuses for any index, so the press on empty space is turned down as well as the one on
        // a tile.
        bool mediaBrowserWillClickResourceItem(VEResourceBrowserView*, int) override { return false; }
    } stage;
    // The same gesture selects six tiles when the delegate agrees.
    stage.press(QPointF(5, 3));
    stage.moveWithButton(stage.thumbnailCentre(7));
    stage.release(stage.thumbnailCentre(7));
    EXPECT_TRUE(stage.grid()->resourceSelectedIndexs().isEmpty());  // no rubber band
    stage.rightClick(stage.thumbnailCentre(2));
    // The log covers both gestures: neither a selection nor a right click was reported.
    EXPECT_EQ(stage.takeCalls(), Calls{});
}

TEST(GridMouseTest, RubberBandPastTheViewScrollsByEightPoints)
{
    // Forty tiles make eight rows, 8 x 86 + 16 = 704 points in a view of 200, so there is plenty
    // to scroll.
    GridStage stage(40, true, QSize(560, 200));
    QScrollBar* bar = stage.area()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    stage.press(QPointF(5, 3));
    // The point is 30 below the visible edge. The step does not grow with that distance: each move
    // past the edge scrolls by 8.
    stage.moveWithButton(QPointF(300, 230));
    EXPECT_EQ(bar->value(), 8);
    stage.moveWithButton(QPointF(300, 240));
    EXPECT_EQ(bar->value(), 16);
    // The view now shows the grid from 16 on, so y = 2 lies above it and the band scrolls back by
    // one step.
    stage.moveWithButton(QPointF(300, 2));
    EXPECT_EQ(bar->value(), 8);
    stage.release(QPointF(300, 100));
}

TEST(GridMouseTest, AddButtonSitsOnTheCurrentTileAndAddsTheSelection)
{
    GridStage stage(12);
    stage.grid()->setHasAddButton(true);
    // With nothing selected there is no current tile to sit on, so the button stays hidden.
    EXPECT_FALSE(stage.grid()->addButton()->isVisible());
    stage.click(9);
    stage.click(2, Qt::ControlModifier);
    // The selection is now 9, 2, 6, and the button belongs to the last one.
    stage.click(6, Qt::ControlModifier);
    ImageButton* button = stage.grid()->addButton();
    ASSERT_TRUE(button->isVisible());
    // Bottom right corner of tile 6's thumbnail.
    const QRectF thumbnail = stage.grid()->widgetRect(stage.grid()->items()[6]->resourceItemFrame());
    // The button's far corner meets the thumbnail's: on a thumbnail of 80 x 60 the button starts
    // 60 across and 40 down.
    EXPECT_EQ(button->geometry(), QRect(int(thumbnail.right()) - 20, int(thumbnail.bottom()) - 20, 20, 20));
    stage.takeCalls();
    QTest::mouseClick(button, Qt::LeftButton);
    // Sorted into tile order, unlike the Delete key, which reports in order of selection.
    EXPECT_EQ(stage.takeCalls(), Calls({"add [2,6,9]"})) << "in the order shown";
}

TEST(GridMouseTest, SelectionSetFromOutsideScrollsToTheLastTile)
{
    GridStage stage(40, true, QSize(560, 200));
    // The last index alone decides about scrolling, so the valid 37 before it does not move the
    // view.
    stage.grid()->setResourceSelectedIndexs({3, 37, 99});  // 99 names no tile: no scroll
    EXPECT_EQ(stage.area()->verticalScrollBar()->value(), 0);
    stage.grid()->setResourceSelectedIndexs({3, 37});
    const QRectF hit = stage.grid()->widgetRect(stage.grid()->items()[37]->resourceBoundsFrame());
    // Scrolls just far enough to show the whole tile. Tile 37 is in row 7, whose bounds end at 8 +
    // 8 x 86 = 696, so the value is 496 and not the 504 of the grid's very end.
    EXPECT_EQ(stage.area()->verticalScrollBar()->value(), int(hit.bottom()) - 200);
}

// --- Drag out -------------------------------------------------------------------------------

TEST(GridDragTest, DragOutCarriesTheSelectionInShownOrderAndReportsAnUnacceptedDrop)
{
    GridStage stage(12);
    stage.click(4);
    // The selection is built out of tile order on purpose: 4, 1, 9.
    stage.click(1, Qt::ControlModifier);
    stage.click(9, Qt::ControlModifier);
    stage.takeCalls();
    // The press already counts as a click on a selected tile: it moves 1 to the end and makes the
    // one "select 1" report checked below.
    stage.press(stage.thumbnailCentre(1));
    // A move of 20 points each way with the button held is enough to start the drag.
    stage.moveWithButton(stage.thumbnailCentre(1) + QPointF(20, 20));
    // The drag is a child of the grid it came from and can still be found once the move has
    // returned. A null here means that no drag was started.
    auto* drag = stage.grid()->findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->supportedActions(), Qt::CopyAction);
    EXPECT_EQ(drag->pixmap().size(), QSize(1, 1));
    const CommonResourceList dragged = ResourceDragData::resourcesFromMimeData(drag->mimeData());
    // The press made tile 1 the last selected, but the tiles go as they are shown.
    EXPECT_EQ(stage.grid()->resourceSelectedIndexs(), QList<int>({4, 9, 1}));
    // ASSERT, because the three checks after it index into the list.
    ASSERT_EQ(dragged.size(), 3);
    EXPECT_EQ(dragged[0], stage.resources[1]);
    EXPECT_EQ(dragged[1], stage.resources[4]);
    EXPECT_EQ(dragged[2], stage.resources[9]);
    // Nothing on this screen takes the drop: the tile under the press is reported.
    EXPECT_EQ(stage.takeCalls(), Calls({"select 1"}));
    stage.release(stage.thumbnailCentre(1));  // the button comes up for the tests that follow
}

TEST(GridDragTest, DataFromAnotherRunIsRefused)
{
    QMimeData forged;
    // The length has to be given, because the data starts with null bytes and a plain C string
    // would end there. Twelve is four bytes, the seven letters and the literal's own terminator.
    forged.setData(QStringLiteral("NSResourceItemPboardType"), QByteArray("\x00\x00\x00\x01garbage", 12));
    EXPECT_TRUE(ResourceDragData::resourcesFromMimeData(&forged).isEmpty());
}

// --- Files dropped in -----------------------------------------------------------------------

struct DropCase {
    const char* name;
    QList<QUrl> urls;
    // The owner's answer at the moment of the drag; `takesFiles` says whether it handles dropped
    // files at all. Either one being false refuses the drag.
    bool acceptsDragging;
    bool takesFiles;
    // Expected answer to the drag entering; a drop is sent only after a yes.
    bool accepted;
    Calls calls;
};

TEST(GridDropTest, TakesLocalFilesOnly)
{
    // Neither file is created, so the decision rests on the kind of URL and not on what is on
    // disk.
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp4"));
    const QUrl other = QUrl::fromLocalFile(QStringLiteral("/tmp/b.png"));
    const QUrl remote(QStringLiteral("https://example.com/c.mp4"));
    // One local file is enough for the drag to be accepted; remote ones beside it are left out of
    // the report, and a list of nothing but remote ones is refused.
    const DropCase cases[] = {
        {"local files", {local, other}, true, true, true, {"files /tmp/a.mp4|/tmp/b.png"}},
        {"remote left out", {remote, local}, true, true, true, {"files /tmp/a.mp4"}},
        {"remote only", {remote}, true, true, false, {}},
        {"owner refuses now", {local}, false, true, false, {}},
        {"owner takes no files", {local}, true, false, false, {}},
    };
    for (const DropCase& c : cases) {
        GridStage stage(3);
        stage.acceptsDragging = c.acceptsDragging;
        stage.takesFiles = c.takesFiles;
        // Both events keep just a pointer to the data, so it must outlive them.
        QMimeData data;
        data.setUrls(c.urls);
        const QPoint at = stage.thumbnailCentre(1).toPoint();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(stage.grid(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.name;
        // Qt delivers no drop to a widget that refused the drag, and the test keeps to that.
        if (enter.isAccepted()) {
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << c.name;
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(stage.grid(), &drop);
        }
        // For a refused drag the log must be empty, so asking the owner leaves no entry in it.
        EXPECT_EQ(stage.takeCalls(), c.calls) << c.name;
    }
}

// --- Hover preview --------------------------------------------------------------------------

TEST(GridHoverTest, StartsAfterOneStillTickOverAThumbnailAndStopsWhenLeft)
{
    GridStage stage(12);
    const auto hoverAt = [&](const QPointF& at) {
        // The real cursor and the move event are brought to the same point, so code that reads
        // QCursor::pos() and code that handles mouse moves agree on where the pointer is.
        QCursor::setPos(stage.grid()->mapToGlobal(at.toPoint()));
        QTest::mouseMove(stage.grid(), at.toPoint());
        QApplication::processEvents();
    };
    hoverAt(stage.captionCentre(3));
    QTest::qWait(650);
    EXPECT_EQ(stage.takeCalls(true), Calls{});  // never over a caption

    hoverAt(stage.thumbnailCentre(3));
    // The predicate empties the log at each poll, so the start report for tile 3 is used up here
    // and the next check begins with an empty log.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !stage.takeCalls(true).empty(); }, 2000));
    hoverAt(stage.thumbnailCentre(3) + QPointF(5, 5));  // still inside: nothing
    EXPECT_EQ(stage.takeCalls(true), Calls{});
    hoverAt(stage.thumbnailCentre(8));
    // Leaving stops the preview at once, while the start for tile 8 has to wait for its own tick
    // and is not in the log yet.
    EXPECT_EQ(stage.takeCalls(true), Calls({"stop"}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return stage.takeCalls(true) == Calls({"start 8"}); }, 2000));
}

// --- Rename ---------------------------------------------------------------------------------

TEST(GridRenameTest, CaptionFieldEndsWithEnterOrFocusLoss)
{
    GridStage stage(6);
    // Declared after the stage, so it is destroyed first and leaves its parent. The other way
    // round the grid would try to delete an object on the stack.
    QLineEdit field;
    // QWidget::setParent() hides the widget, so its being visible below is the work of
    // renameResourceItem().
    field.setParent(stage.grid());
    stage.grid()->renameResourceItem(4, &field);
    ASSERT_TRUE(field.isVisible());
    EXPECT_EQ(field.text(), QStringLiteral("Tile 4"));
    EXPECT_EQ(QRectF(field.geometry()), stage.grid()->widgetRect(stage.grid()->items()[4]->itemTitleFrame()));
    // The field starts with the old name; selecting it makes the typed text replace it instead of
    // adding to it.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("Sunset"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(stage.takeCalls(), Calls({"rename Sunset 4"}));
    // The end of the edit takes the field out of the grid, which is why it gets its parent again
    // before the next rename.
    EXPECT_EQ(field.parentWidget(), nullptr);

    field.setParent(stage.grid());
    stage.grid()->renameResourceItem(2, &field);
    field.clear();
    stage.grid()->setFocus();  // focus loss with an empty text: no rename
    // Lets anything posted by the focus change run before the log is read.
    QApplication::processEvents();
    EXPECT_EQ(stage.takeCalls(), Calls{});
    EXPECT_FALSE(field.isVisible());
    stage.grid()->renameResourceItem(99, &field);  // names no tile
    EXPECT_FALSE(field.isVisible());
}

// --- Pixels ---------------------------------------------------------------------------------

TEST(GridPixelTest, SelectedFrameAndFavouriteMark)
{
    GridStage stage(6);
    // Favourites are read when the tiles are loaded, hence the reload after setting them.
    stage.favourites = {2};
    stage.grid()->reloadData();
    stage.click(1);
    const QImage picture = stage.grid()->grab().toImage();
    // Reads a pixel relative to the bottom left corner of a thumbnail; a negative dy goes up into
    // it, a negative dx goes out to its left.
    const auto at = [&](int index, qreal dx, qreal dy) {
        const QRectF thumbnail = stage.grid()->widgetRect(stage.grid()->items()[index]->resourceItemFrame());
        return QColor(picture.pixel(QPointF(thumbnail.left() + dx, thumbnail.bottom() + dy).toPoint()));
    };
    const QColor accent(0x3B, 0x8E, 0xEA);
    // Two points outside the thumbnail and halfway up its 60, where the selection frame is drawn.
    EXPECT_EQ(at(1, -2, -30), accent);  // the selected frame left of tile 1
    EXPECT_NE(at(0, -2, -30), accent);  // tile 0 is not selected
    const QColor star = at(2, 8, -8);   // inside the mark at the bottom left of tile 2
    // Wide bounds instead of one exact colour: strongly red and clearly less blue, which the plain
    // grey thumbnail cannot meet.
    EXPECT_GT(star.red(), 200);
    EXPECT_GT(star.red(), star.blue() + 80);
    EXPECT_EQ(at(0, 8, -8), QColor(0x50, 0x50, 0x50));  // tile 0 shows its thumbnail there
    // The centre of tile 3's thumbnail, with neither a mark nor a selection, shows the plain
    // thumbnail colour.
    EXPECT_EQ(at(3, 40, -30), QColor(0x50, 0x50, 0x50));
}

// A thumbnail of another shape than its tile (a widescreen movie, a portrait clip) keeps its
// shape, centred between black bars.
TEST(GridPixelTest, ThumbnailsKeepTheirShapeBetweenBlackBars)
{
    // The helper calls this for thumbnails of its choice and checks the picture against the tile's
    // rectangle, both of which must come from the same stage.
    librarytest::expectLetterboxedThumbnails([](const QImage& thumbnail) {
        GridStage stage(1);
        // Set before the reload, since the tile takes its thumbnail when it is loaded.
        stage.thumbnail = thumbnail;
        stage.grid()->reloadData();
        return std::pair{stage.grid()->grab().toImage(),
                         stage.grid()->widgetRect(stage.grid()->items()[0]->resourceItemFrame())};
    });
}

TEST(GridPixelTest, NullThumbnailDrawsBlack)
{
    GridStage stage(2);
    stage.thumbnail = QImage();
    stage.grid()->reloadData();
    const QImage picture = stage.grid()->grab().toImage();
    const QRectF thumbnail = stage.grid()->widgetRect(stage.grid()->items()[0]->resourceItemFrame());
    EXPECT_EQ(QColor(picture.pixel(thumbnail.center().toPoint())), QColor(Qt::black));
}

}  // namespace

// --- Assistive tools ------------------------------------------------------------------------

class GridAccessibilityTest : public ::testing::Test {
protected:
    // Done before a grid's interface is queried: Qt keeps the interface it made for an object, so
    // a later installation would not change it.
    void SetUp() override { installLibraryAccessibility(); }
};

TEST_F(GridAccessibilityTest, TheTilesAreNamedItemsThatAPressSelectsAsAClickDoes)
{
    GridStage stage(4);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(stage.grid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::List);
    // At least four, because the grid's own child widgets are counted after its tiles.
    ASSERT_GE(grid->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* tile = grid->child(i);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->role(), QAccessible::ListItem);
        EXPECT_EQ(tile->text(QAccessible::Name), QStringLiteral("Tile %1").arg(i));
        // Index, parent and position must all lead back to the same interface; an assistive tool
        // moves between items in each of these ways.
        EXPECT_EQ(grid->indexOfChild(tile), i);
        EXPECT_EQ(tile->parent(), grid);
        // An accessible rectangle is in screen coordinates, so the thumbnail's centre is mapped
        // before it is compared.
        EXPECT_TRUE(tile->rect().contains(stage.grid()->mapToGlobal(stage.thumbnailCentre(i).toPoint())));
        EXPECT_EQ(grid->childAt(tile->rect().center().x(), tile->rect().center().y()), tile);
    }

    QAccessibleInterface* third = grid->child(2);
    EXPECT_FALSE(third->state().selected);
    // The press action takes the same path as a mouse click: the tile gets selected and the
    // delegate hears "select 2". The interface fetched before must show the new state without
    // being queried again.
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(stage.grid()->resourceSelectedIndexs(), QList<int>({2}));
    EXPECT_TRUE(third->state().selected);
    EXPECT_EQ(stage.takeCalls(), Calls({"select 2"}));

    // The menu action stands for a right click and gives the same report.
    grid->child(1)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_EQ(stage.takeCalls(), Calls({"right [1]"}));
}

TEST_F(GridAccessibilityTest, TheItemsFollowTheNumberOfTiles)
{
    GridStage stage(4);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(stage.grid());
    const int extras = grid->childCount() - 4;  // the grid's own child widgets follow its tiles
    QAccessibleInterface* first = grid->child(0);
    // Fetching the last tile makes its interface exist before the tile goes away in the reload
    // below.
    ASSERT_NE(grid->child(3), nullptr);

    stage.resources.resize(2);
    stage.grid()->reloadData();
    EXPECT_EQ(grid->childCount(), 2 + extras);
    // Compared as pointers: an assistive tool may hold on to the interface across a reload.
    EXPECT_EQ(grid->child(0), first) << "a tile that stays keeps its interface";
    EXPECT_EQ(grid->child(1)->text(QAccessible::Name), QStringLiteral("Tile 1"));

    // The new tile takes position 2, which belonged to "Tile 2" before, so a name kept from then
    // would show here.
    stage.resources.append(librarytest::resource(QStringLiteral("Sunset")));
    stage.grid()->reloadData();
    EXPECT_EQ(grid->childCount(), 3 + extras);
    EXPECT_EQ(grid->child(2)->text(QAccessible::Name), QStringLiteral("Sunset"));
}
