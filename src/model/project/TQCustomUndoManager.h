// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UndoManager.h"

// The project's undo manager. Besides undo and redo it turns model changes into one
// project-changed notice per user action: after a group begins, changes post nothing until
// the first group end, which posts once; later group ends post nothing until the next begin.
class TQCustomUndoManager : public platform::UndoManager {
public:
    void beginUndoGrouping() override;
    void endUndoGrouping() override;

    bool isGroupUndoingEnded() const { return _isGroupUndoingEnded; }
    void setIsGroupUndoingEnded(bool ended) { _isGroupUndoingEnded = ended; }

private:
    bool _isGroupUndoingEnded = false;
    bool _isNotificatePorjectFileChanged = false;
};

// The project's shared undo manager (owned; nil until the main window creates it).
extern TQCustomUndoManager* g_CommonUndoManager;

// The shared undo manager, or nullptr.
TQCustomUndoManager* commonUndoManager();
