#include "model/project/TQCustomUndoManager.h"

#include "model/project/ChangeNotifications.h"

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
    UndoManager::endUndoGrouping();
    _isGroupUndoingEnded = true;
    if (!_isNotificatePorjectFileChanged)
        projectFileChanged();
    _isNotificatePorjectFileChanged = true;
}
