// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/TQCustomUndoManager.h"

// One undo step for the edits made while it lives: opens a group of the shared undo manager
// and closes it when it goes. A group in which the model recorded a change leaves one step and
// announces the project change once; a group that recorded none (a playhead move at most)
// leaves nothing, neither a step nor an edited mark. discard() throws away what was recorded.
// Without an undo manager it does nothing. A group may outlive one call (an editor's visit, an
// import, a drag held in a std::optional); when the project's undo manager was replaced
// meanwhile (a project was opened), the group went with the old one and nothing is closed.
class TimelineUndoGroup {
public:
    TimelineUndoGroup() : _undo(commonUndoManager())
    {
        if (_undo)
            _undo->beginUndoGrouping();
    }
    ~TimelineUndoGroup() { close(); }
    TimelineUndoGroup(const TimelineUndoGroup&) = delete;
    TimelineUndoGroup& operator=(const TimelineUndoGroup&) = delete;

    // Closes the group now (a change is announced now); answers whether the document changed,
    // that is whether the group left a step.
    bool close()
    {
        const bool changed = isCurrent() && _undo->openGroupHasChange();
        if (changed)
            _undo->endUndoGrouping();
        else if (isCurrent())
            _undo->discardUndoGrouping();
        _undo = nullptr;
        return changed;
    }
    // For an edit the model refused and left as it was: nothing to undo, nothing announced.
    void discard()
    {
        if (isCurrent())
            _undo->discardUndoGrouping();
        _undo = nullptr;
    }
    // Ends the group with the gesture's answer: closes it when something `changed`, else
    // discards it (what was recorded went back and forth). Answers whether a step was left.
    bool end(bool changed)
    {
        if (changed)
            return close();
        discard();
        return false;
    }

private:
    bool isCurrent() const { return _undo && _undo == commonUndoManager(); }

    TQCustomUndoManager* _undo;
};
