// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineTestSupport.h"

#include "model/skins/SlicesManager.h"
#include "timeline/TimelineSlices.h"

#include <gtest/gtest.h>

namespace {

// Every slice the timeline's views draw is shipped, so no view shows a missing picture.
TEST(TimelineSlices, EverySliceTheTimelineDrawsIsShipped)
{
    // The slices have to be loaded before the manager is asked for their names.
    timelinetest::loadSlices();
    const QStringList shipped = SlicesManager::defaultManager().sliceNames(TimelineSlices::configuration());
    // Names are compared with upper and lower case told apart, and they mix hyphens and
    // underscores, so each must be written exactly as it is shipped. A view that draws a new slice
    // needs its name added here.
    for (const char* name : {"timeline_background", "Drag_In_Timeline_Normal", "timeline_position",
                             "timeline_lineseprate", "timeline_head_lineseprate", "timeline-vclip-trim",
                             "timeline-pipclip-trim", "timeline-otherclip-trim", "vernierBtn", "timeline-videotrack",
                             "timeline-effecttrack", "timeline-piptrack", "timeline-titletrack", "timeline-audiotrack",
                             "timeline-recordtrack", "timeline-musictrack", "timeline_headbk", "timeline-vernier-bk"})
        EXPECT_TRUE(shipped.contains(name)) << name;
}

TEST(TimelineSlices, NarrowBoxesAreStretchedWhole)
{
    // Video and picture-in-picture boxes share the limit 15, while the track types in the loop
    // below share 7. A type missing from both places is not checked.
    EXPECT_EQ(TimelineSlices::narrowLimit(TrackType::Video), 15);
    EXPECT_EQ(TimelineSlices::narrowLimit(TrackType::PIP), 15);
    for (const TrackType type :
         {TrackType::Effect, TrackType::Title, TrackType::Audio, TrackType::Record, TrackType::Music})
        EXPECT_EQ(TimelineSlices::narrowLimit(type), 7) << toStored(type);
}

}  // namespace
