// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditFixture.h"

// The track at `index` must exist already; tidying after each placement leaves an empty one for
// the next. A refused add is reported but does not stop the test.
std::shared_ptr<CommonClip> EditFixture::placeOnPIP(int index, ClipType clipType, int64_t length, int64_t position)
{
    std::shared_ptr<CommonClip> clip = makeClip(clipType, length);
    EXPECT_TRUE(track(TrackType::PIP, index)->addClip(clip, position));
    timeline().autoAdjustPIPTracks();
    return clip;
}

void EditFixture::focusOnly(std::initializer_list<std::shared_ptr<CommonClip>> clips)
{
    timeline().resetAllFocusClips();
    for (const std::shared_ptr<CommonClip>& clip : clips)
        clip->setFocus(true);
}

void EditFixture::asOneAction(const std::function<void()>& edit)
{
    undoManager().beginUndoGrouping();
    edit();
    undoManager().endUndoGrouping();
}

bool EditFixture::drag(int64_t offset, int64_t mainTrackOffset, int pipTracks)
{
    bool moved = false;
    asOneAction([&] {
        timeline().removeFocusClipsFromTimeline();
        // With a track shift only the time offset counts, and mainTrackOffset is not used.
        moved = pipTracks != 0 ? timeline().moveFocusPIPClipsOffSetTime({.time = offset, .tracks = pipTracks})
                               : timeline().moveFocusClipsOffSetTime(offset, mainTrackOffset);
    });
    return moved;
}

void EditFixture::expectUndoAndRedo(const SavedProject& before, const SavedProject& after)
{
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline()))) << "after undo";
    {
        // The block ends this trace before the redo, so that later failures do not carry both
        // labels.
        SCOPED_TRACE("after undo");
        expectConsistent();
    }
    undoManager().redo();
    // The project is left in the redone state, and callers go on from there.
    EXPECT_TRUE(sameProject(after, SavedProject(timeline()))) << "after redo";
    SCOPED_TRACE("after redo");
    expectConsistent();
}
