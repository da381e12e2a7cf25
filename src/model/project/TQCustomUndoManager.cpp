// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/TQCustomUndoManager.h"

#include "model/project/ChangeNotifications.h"
#include "model/project/LayoutUndoFrame.h"

TQCustomUndoManager* g_CommonUndoManager = nullptr;

TQCustomUndoManager* commonUndoManager()
{
    return g_CommonUndoManager;
}

void TQCustomUndoManager::beginUndoGrouping()
{
    _isNotificatePorjectFileChanged = false;
    _isGroupUndoingEnded = false;
    UndoManager::beginUndoGrouping();
}

void TQCustomUndoManager::endUndoGrouping()
{
    // A replayed step's layout still held ends inside the step, with its undo steps.
    if (groupingLevel() == 1)
        LayoutUndoFrame::releaseHeldLayout();
    UndoManager::endUndoGrouping();
    _isGroupUndoingEnded = true;
    if (!_isNotificatePorjectFileChanged)
        projectFileChanged();
    _isNotificatePorjectFileChanged = true;
}
