// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The model's change hook and the undo registration every model edit goes through.

// Called by every model setter after a change: posts the project-changed notice (through
// projectFileChanged(), which also holds it back while an undo group is open) unless change
// notices are switched off by a DisableNoteProjectFileChanged that is still alive.
void projectFileChangeNotification();

// Switches the change hook off for its lifetime. Compound edits (a layout, a load, a paste)
// hold one while they make many changes and call projectFileChanged() once when done.
// Switches nest: notices come back only when the outermost one ends, so a layout inside a
// load never posts in the middle of it. The switch is process-wide: while any thread holds
// one, notices stay off everywhere.
class DisableNoteProjectFileChanged {
public:
    DisableNoteProjectFileChanged();
    ~DisableNoteProjectFileChanged();
    DisableNoteProjectFileChanged(const DisableNoteProjectFileChanged&) = delete;
    DisableNoteProjectFileChanged& operator=(const DisableNoteProjectFileChanged&) = delete;
};

// True while a DisableNoteProjectFileChanged is alive anywhere.
bool isNoteProjectFileChangedDisabled();

// Registers `undo` on the project's undo manager (commonUndoManager()) when there is one;
// without one the change simply is not recorded. Inside a ProjectEditTransaction the step waits
// in the transaction until it ends. `target` is the model object the step belongs to (for
// removeAllActionsWithTarget); the closure must hold what it needs by shared pointer.
void registerProjectUndo(std::function<void()> undo, const void* target);
