// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/ProjectChangeHook.h"

#include "model/project/ChangeNotifications.h"
#include "model/project/ProjectEditTransaction.h"
#include "model/project/TQCustomUndoManager.h"

#include <atomic>

namespace {

// How many DisableNoteProjectFileChanged are alive.
std::atomic<int> g_disableNoteProjectFileChanged{0};

}  // namespace

void projectFileChangeNotification()
{
    if (!isNoteProjectFileChangedDisabled())
        projectFileChanged();
}

DisableNoteProjectFileChanged::DisableNoteProjectFileChanged()
{
    g_disableNoteProjectFileChanged.fetch_add(1);
}

DisableNoteProjectFileChanged::~DisableNoteProjectFileChanged()
{
    // With two switches alive the count is 2; when one ends it is 1 and notices stay off.
    g_disableNoteProjectFileChanged.fetch_sub(1);
}

bool isNoteProjectFileChangedDisabled()
{
    return g_disableNoteProjectFileChanged.load() > 0;
}

void registerProjectUndo(std::function<void()> undo, const void* target)
{
    // keep() moves from `undo` only when it stores it, so after false the closure is still whole
    // for the manager below. True can also mean that the step was dropped during a rollback.
    if (ProjectEditTransaction::keep(undo, target))
        return;
    if (TQCustomUndoManager* manager = commonUndoManager())
        manager->registerUndo(std::move(undo), target);
}
