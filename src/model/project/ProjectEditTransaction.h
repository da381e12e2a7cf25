// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

// Makes a compound model edit all or nothing. While one lives on a thread, the undo steps the
// edit registers there (registerProjectUndo) are kept by it instead of going to the undo
// manager. rollback() replays them newest first, so the model is exactly as it was when the
// transaction began, and drops them; otherwise the destructor hands them on in order (to the
// enclosing transaction, or to the undo manager), as if they had been registered directly.
//
// State an edit changes without an undo step (plain positions that the main-track layout
// derives anyway, the tracks' moved lists, focus) is the edit's own to put back.
class ProjectEditTransaction {
public:
    ProjectEditTransaction();
    ~ProjectEditTransaction();
    ProjectEditTransaction(const ProjectEditTransaction&) = delete;
    ProjectEditTransaction& operator=(const ProjectEditTransaction&) = delete;

    // Undoes what was registered since the transaction began (steps registered meanwhile are
    // dropped) and starts it afresh.
    void rollback();

    // Keeps `undo` in the innermost transaction of this thread, or drops it while one rolls
    // back; false when no transaction is open (the caller registers it as usual).
    static bool keep(std::function<void()>& undo, const void* target);

private:
    struct Step {
        std::function<void()> undo;
        const void* target;
    };

    ProjectEditTransaction* _outer;
    std::vector<Step> _steps;
};
