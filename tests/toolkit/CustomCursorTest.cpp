// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "model/skins/SlicesManager.h"
#include "toolkit/VECustomCursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Compares the cursors that VECustomCursor hands out, pixel by pixel, with the skin slices they
// should be drawn from. slicePicture loads the bundle's skins and fetches the expected picture,
// cursorPicture takes the actual one out of a cursor, and both convert to ARGB32 because images of
// different formats never compare equal. The tests go from the fixed cursors, through stretch
// cursors turned by an angle, to the standard shapes given when a slice can't be found.
QImage slicePicture(const char* name)
{
    toolkittest::loadBundleSkins();
    return SlicesManager::defaultManager()
        .sliceNamed(name, "mainform", 1)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

QImage cursorPicture(const QCursor& cursor)
{
    return cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(VECustomCursor, EveryFixedCursorHasItsPictureAndHotSpot)
{
    const struct {
        const char* name;
        std::function<QCursor()> make;
        const char* slice;
    } cursors[] = {
        {"drag move", VECustomCursor::dragMoveCursor, "edit_common_mouseDragMoveUpDownLeftRight"},
        {"left", VECustomCursor::leftResizeCursor, "edit_powertool_resizeCursorLR"},
        {"right", VECustomCursor::rightResizeCursor, "edit_powertool_resizeCursorLR"},
        {"top", VECustomCursor::topResizeCursor, "edit_powertool_resizeCursorTB"},
        {"bottom", VECustomCursor::bottomResizeCursor, "edit_powertool_resizeCursorTB"},
        {"left top", VECustomCursor::leftTopResizeCursor, "edit_common_resizeCursor_LT&RB"},
        {"right bottom", VECustomCursor::rightBottomResizeCursor, "edit_common_resizeCursor_LT&RB"},
        {"left bottom", VECustomCursor::leftBottomResizeCursor, "edit_common_resizeCursor_LB&RT"},
        {"right top", VECustomCursor::rightTopResizeCursor, "edit_common_resizeCursor_LB&RT"},
        {"rotate", VECustomCursor::rotateCursor, "edit_powertool_mouseDragRotate"},
    };
    for (const auto& c : cursors) {
        const QCursor cursor = c.make();
        // A standard shape carries no pixmap, so a cursor that fell back stops the test here
        // instead of failing as a confusing picture mismatch.
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << c.name;
        EXPECT_EQ(cursorPicture(cursor), slicePicture(c.slice)) << c.name;
        EXPECT_EQ(cursor.hotSpot(), QPoint(12, 12)) << c.name;
    }
    const QCursor dropper = VECustomCursor::absorbColorCursor();
    EXPECT_EQ(cursorPicture(dropper), slicePicture("edit_pip_mouseAbsorbColor"));
    // The dropper picks with its left edge, not its centre: 24 / 1.1 is 21.8, cut to 21.
    EXPECT_EQ(dropper.hotSpot(), QPoint(0, int(24 / 1.1)));
}

TEST(VECustomCursor, FixedCursorsAreMadeOnceStretchCursorsOnEveryCall)
{
    // Copies of one pixmap share a cache key, so equal keys show that both calls returned the same
    // stored picture.
    EXPECT_EQ(VECustomCursor::rotateCursor().pixmap().cacheKey(), VECustomCursor::rotateCursor().pixmap().cacheKey());
    EXPECT_NE(VECustomCursor::leftStretchCursorWithAngle(45).pixmap().cacheKey(),
              VECustomCursor::leftStretchCursorWithAngle(45).pixmap().cacheKey());
}

TEST(VECustomCursor, WholeHalfTurnsLeaveTheArrowUnturned)
{
    const QImage slice = slicePicture("edit_powertool_resizeCursorTB");
    // An arrow looks the same after half a turn. The part of a degree beyond it must not count
    // either: 0.6 gives the same picture as 0, and 180.9 the same as 180.
    for (float degrees : {0.0f, 0.6f, 180.0f, -180.0f, 180.9f, 360.0f}) {
        const QCursor cursor = VECustomCursor::topStretchCursorWithAngle(degrees);
        EXPECT_EQ(cursorPicture(cursor), slice) << degrees;
        EXPECT_EQ(cursor.hotSpot(), QPoint(12, 12)) << degrees;
    }
}

TEST(VECustomCursor, AStretchCursorTurnsCounterClockwiseAroundTheTurnedPicturesCentre)
{
    const QImage turned = cursorPicture(VECustomCursor::topStretchCursorWithAngle(45));
    // Turning a picture by 45 degrees widens its bounding box, so the hot spot has to follow the
    // new size instead of staying at (12, 12).
    ASSERT_GT(turned.width(), 24);
    ASSERT_GT(turned.height(), 24);
    const QPoint centre(turned.width() / 2, turned.height() / 2);
    EXPECT_EQ(VECustomCursor::topStretchCursorWithAngle(45).hotSpot(), centre);
    // The up-and-down arrow turned a eighth counter-clockwise runs from the top left to the
    // bottom right: its arms are there, not in the other two corners.
    const int arm = 6;
    EXPECT_GT(qAlpha(turned.pixel(centre + QPoint(-arm, -arm))), 200);
    EXPECT_GT(qAlpha(turned.pixel(centre + QPoint(arm, arm))), 200);
    EXPECT_EQ(qAlpha(turned.pixel(centre + QPoint(arm, -arm))), 0);
    EXPECT_EQ(qAlpha(turned.pixel(centre + QPoint(-arm, arm))), 0);
}

TEST(VECustomCursor, AMissingPictureGivesTheNearestStandardCursor)
{
    // Capturing starts before the first lookup, since the messages are counted at the end.
    toolkittest::LogCapture log;
    EXPECT_EQ(VECustomCursor::cursorFromSlice("no_such_cursor", {0.5, 0.5}, Qt::SizeAllCursor).shape(),
              Qt::SizeAllCursor);
    // The arrow's own angle and the turn add up, and half turns drop out: 0 - 45 matches 135, a
    // falling diagonal, and 90 + 180 matches 90, upright. 135 + 10 = 145 lies nearest to 135. A
    // turn that is not a number counts as none, which leaves 45.
    const struct {
        qreal arrow;
        float turn;
        Qt::CursorShape shape;
    } stretches[] = {
        {0, 0, Qt::SizeHorCursor},
        {0, 45, Qt::SizeBDiagCursor},
        {0, -45, Qt::SizeFDiagCursor},
        {90, 0, Qt::SizeVerCursor},
        {90, 180, Qt::SizeVerCursor},
        {135, 10, Qt::SizeFDiagCursor},
        {45, std::numeric_limits<float>::quiet_NaN(), Qt::SizeBDiagCursor},
    };
    for (const auto& s : stretches)
        EXPECT_EQ(VECustomCursor::stretchCursorFromSlice({"no_such_arrow", s.arrow}, s.turn).shape(), s.shape)
            << s.arrow << " turned " << s.turn;
    EXPECT_EQ(log.count("cursor picture no_such_cursor is missing"), 1);
    // The message comes with every request for a missing arrow, not just the first.
    EXPECT_EQ(log.count("cursor picture no_such_arrow is missing"), int(std::size(stretches)));
}
