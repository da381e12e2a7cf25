#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CommonClip;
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
class LayoutUndoFrame {
public:
    LayoutUndoFrame();
    ~LayoutUndoFrame();
    LayoutUndoFrame(const LayoutUndoFrame&) = delete;
    LayoutUndoFrame& operator=(const LayoutUndoFrame&) = delete;

private:
    struct Placed {
        std::shared_ptr<CommonClip> clip;
        int64_t position;
        int64_t transitionLength;  // -1 without a transition
    };
    struct TrackArrangement {
        std::shared_ptr<CommonTrack> track;
        std::vector<Placed> clips;
    };
    using Arrangement = std::vector<TrackArrangement>;

    static Arrangement current();
    static void registerRestore(Arrangement arrangement);
    static void restore(const Arrangement& arrangement);
};
