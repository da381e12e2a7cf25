// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/TQCustomUndoManager.h"

// One undo step for the edits made while it lives: opens a group of the shared undo manager
// and closes it when it goes (which announces the project change once), or throws away what
// was recorded when discard() is called first. Without an undo manager it does nothing. A
// group may outlive one call (an editor's visit, an import, a drag held in a std::optional);
// when the project's undo manager was replaced meanwhile (a project was opened), the group
// went with the old one and nothing is closed.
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
        if (isCurrent())
            _undo->endUndoGrouping();
        _undo = nullptr;
    }
    // For an edit the model refused and left as it was: nothing to undo, nothing announced.
    void discard()
    {
        if (isCurrent())
            _undo->discardUndoGrouping();
        _undo = nullptr;
    }
    // Closes the group when something `changed`, else discards it: a visit that changed
    // nothing leaves no step and no edited mark.
    void end(bool changed)
    {
        if (changed)
            close();
        else
            discard();
    }

private:
    bool isCurrent() const { return _undo && _undo == commonUndoManager(); }

    TQCustomUndoManager* _undo;
};
