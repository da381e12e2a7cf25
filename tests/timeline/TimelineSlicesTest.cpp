// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineTestSupport.h"

#include "model/skins/SlicesManager.h"
#include "timeline/TimelineSlices.h"

#include <gtest/gtest.h>

namespace {

// Every slice the timeline's views draw is shipped, so no view shows a missing picture.
TEST(TimelineSlices, EverySliceTheTimelineDrawsIsShipped)
{
    timelinetest::loadSlices();
    const QStringList shipped = SlicesManager::defaultManager().sliceNames(TimelineSlices::configuration());
    for (const char* name : {"timeline_background", "Drag_In_Timeline_Normal", "timeline_position",
                             "timeline_lineseprate", "timeline_head_lineseprate", "timeline-vclip-trim",
                             "timeline-pipclip-trim", "timeline-otherclip-trim", "vernierBtn", "timeline-videotrack",
                             "timeline-effecttrack", "timeline-piptrack", "timeline-titletrack", "timeline-audiotrack",
                             "timeline-recordtrack", "timeline-musictrack", "timeline_headbk", "timeline-vernier-bk"})
        EXPECT_TRUE(shipped.contains(name)) << name;
}

TEST(TimelineSlices, NarrowBoxesAreStretchedWhole)
{
    EXPECT_EQ(TimelineSlices::narrowLimit(0), 15);
    EXPECT_EQ(TimelineSlices::narrowLimit(2), 15);
    for (const int type : {1, 3, 4, 5, 6})
        EXPECT_EQ(TimelineSlices::narrowLimit(type), 7) << type;
}

}  // namespace
