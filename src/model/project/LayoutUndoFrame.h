// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/clips/CommonClip.h"

#include <cstdint>
#include <memory>
#include <vector>

class CommonTrack;

// Brackets the undo steps of a compound edit so that its undo, its redo and a rollback each
// end with the tracks exactly as they were before (or after) the edit.
//
// Replaying an edit's steps one by one passes through states the edit itself never had: it
// may have held the layout back meanwhile or moved clips without a record. A layout in such a
// state can shorten a transition for good, and a clip put back by its position can land
// beside another one at the same time in the other order. So the frame records, when it
// begins and when it ends, a step that puts every track's clips back in that moment's order,
// the main track's with that moment's positions and transition lengths, and lays the tracks
// out (which also tells the engine the positions other steps set in the model only). Each
// such step records its own inverse the same way.
//
// A replay meets the frame's end step first and its beginning step last, and the beginning
// step puts every track in order and lays it out whatever the steps between left. So the
// layout is held from the end step on and done once by the outermost beginning step (or at
// the end of the replay, should a replay hold only the end step): the steps between run on the
// arrangement the end step put back, not on a layout of their own.
class LayoutUndoFrame {
public:
    LayoutUndoFrame();
    ~LayoutUndoFrame();
    LayoutUndoFrame(const LayoutUndoFrame&) = delete;
    LayoutUndoFrame& operator=(const LayoutUndoFrame&) = delete;

    // Ends a layout still held by a replayed end step, and lays out (the replayed steps put
    // back what the edit changed; the positions the layout derives from it follow here).
    // Called when an undo, a redo or a rollback has replayed all its steps.
    static void releaseHeldLayout();

private:
    // Which edge of a frame a step puts back: replays meet the end first.
    enum class Edge { Begin, End };

    // A track's clips at one moment: its list (shared with the track until the track changes
    // it, so a frame copies no clip), each clip's position (shared among the moments the
    // track's positions did not change between, CommonTrack::placement()) and, on the main
    // track, each transition's length (-1 without one).
    struct TrackArrangement {
        std::shared_ptr<CommonTrack> track;
        ClipList clips;
        std::shared_ptr<const std::vector<int64_t>> positions;
        std::vector<int64_t> transitionLengths;  // empty but on the main track
    };
    using Arrangement = std::vector<TrackArrangement>;

    static int64_t transitionLengthOf(const CommonClip& clip);
    // Whether `clip` is at `position` with its linked sound, and its transition length (-1:
    // none) is `transitionLength`, so that putting it back would change nothing a layout keeps.
    static bool isInPlace(const CommonClip& clip, int64_t position, int64_t transitionLength);
    static Arrangement current();
    // Whether `arrangement` has `entry`'s track exactly as `entry` has it.
    static bool holds(const Arrangement& arrangement, const TrackArrangement& entry);
    static void registerRestore(Arrangement arrangement, Edge edge);
    static void restore(const Arrangement& arrangement, Edge edge);
    static void holdLayout();
    static void releaseLayout();
};
