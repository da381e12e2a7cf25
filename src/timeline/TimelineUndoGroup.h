// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/TQCustomUndoManager.h"

// One undo step for the edits made while it lives: opens a group of the shared undo manager
// and closes it when it goes (which announces the project change once), or throws away what
// was recorded when discard() is called first. Without an undo manager it does nothing.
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

    // Closes the group now (the change is announced now).
    void close()
    {
        if (_undo)
            _undo->endUndoGrouping();
        _undo = nullptr;
    }
    // For an edit the model refused and left as it was: nothing to undo, nothing announced.
    void discard()
    {
        if (_undo)
            _undo->discardUndoGrouping();
        _undo = nullptr;
    }

private:
    TQCustomUndoManager* _undo;
};
