// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainTrackEdit.h"

#include "model/clips/CommonClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"

namespace bench {

// Every call into the timeline runs between beginUndoGrouping and endUndoGrouping, so one undo()
// takes the whole edit back. An undo manager must exist beforehand. Only Insert reads `added`, and
// only Move reads `moveBy`.
void editMainTrackClip(MainTrackEdit edit, const std::shared_ptr<CommonClip>& clip,
                       const std::shared_ptr<CommonClip>& added, int64_t moveBy)
{
    // In milliseconds: one frame at 25 per second.
    constexpr int64_t kFrame = 40;
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    const std::shared_ptr<CommonTrack> main = timeline.CommonTrackByType({TrackType::Video, 0});
    TQCustomUndoManager& undo = *commonUndoManager();
    undo.beginUndoGrouping();
    switch (edit) {
    case MainTrackEdit::Insert: timeline.addClip(added, main, clip->position()); break;
    case MainTrackEdit::Move:
        // The calls below act on whatever has focus, so clips focused earlier would otherwise move
        // too.
        timeline.resetAllFocusClips();
        clip->setFocus(true);
        timeline.removeFocusClipsFromTimeline();
        timeline.moveFocusClipsOffSetTime(0, moveBy);
        break;
    case MainTrackEdit::Trim: clip->leftTrimTime(kFrame); break;
    // The cut is a timeline position: a clip at 8000 lasting 4000 is cut at 10000.
    case MainTrackEdit::Split: timeline.spliteClip(clip, main, clip->position() + clip->duration() / 2, true); break;
    case MainTrackEdit::Delete:
        timeline.resetAllFocusClips();
        clip->setFocus(true);
        timeline.deleteFocusClips();
        break;
    }
    undo.endUndoGrouping();
}

}  // namespace bench
