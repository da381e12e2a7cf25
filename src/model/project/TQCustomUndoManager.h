// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UndoManager.h"

#include <atomic>

// The project's undo manager. Besides undo and redo it turns model changes into one
// project-changed notice per user action: after a group begins, changes post nothing until
// the first group end, which posts once when a change was held back (a group without changes,
// such as an editor closed without any, posts nothing); later changes post at once until the
// next begin.
class TQCustomUndoManager : public platform::UndoManager {
public:
    void beginUndoGrouping() override;
    void endUndoGrouping() override;

    bool isGroupUndoingEnded() const { return _isGroupUndoingEnded; }
    // Notes a change whose notice waits for the end of the open group (from any thread).
    void holdChangeNotice() { _isChangeNoticeHeld = true; }

private:
    bool _isGroupUndoingEnded = false;
    std::atomic<bool> _isChangeNoticeHeld = false;
};

// The project's shared undo manager, owned by the two functions below, which alone make and
// end it (test fixtures may set it themselves); null while there is no undo history.
extern TQCustomUndoManager* g_CommonUndoManager;

// The shared undo manager, or nullptr.
TQCustomUndoManager* commonUndoManager();
// The project's undo history starts afresh: the shared manager is replaced with an empty one
// (a new main window, a new or opened project).
TQCustomUndoManager& renewCommonUndoManager();
// No undo history: the shared manager goes (while a project loads, and with the main window).
void releaseCommonUndoManager();
