// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/TQCustomUndoManager.h"

#include "model/project/ChangeNotifications.h"
#include "model/project/LayoutUndoFrame.h"

TQCustomUndoManager* g_CommonUndoManager = nullptr;

TQCustomUndoManager* commonUndoManager()
{
    return g_CommonUndoManager;
}

TQCustomUndoManager& renewCommonUndoManager()
{
    releaseCommonUndoManager();
    g_CommonUndoManager = new TQCustomUndoManager;
    return *g_CommonUndoManager;
}

void releaseCommonUndoManager()
{
    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
}

void TQCustomUndoManager::beginUndoGrouping()
{
    // A change held in a group that was discarded was taken back with it.
    if (groupingLevel() == 0)
        _isChangeNoticeHeld = false;
    _isGroupUndoingEnded = false;
    UndoManager::beginUndoGrouping();
}

void TQCustomUndoManager::endUndoGrouping()
{
    // A replayed step ends laid out inside the step, so what the layout records goes with its
    // undo steps.
    if (groupingLevel() == 1 && (isUndoing() || isRedoing()))
        LayoutUndoFrame::releaseHeldLayout();
    UndoManager::endUndoGrouping();
    _isGroupUndoingEnded = true;
    if (_isChangeNoticeHeld.exchange(false))
        projectFileChanged();
}
