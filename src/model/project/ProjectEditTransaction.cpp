// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/ProjectEditTransaction.h"

#include "model/project/LayoutUndoFrame.h"
#include "model/project/ProjectChangeHook.h"

namespace {

// The open transactions of a thread form a stack, linked through _outer with t_current on top, so
// they must end in reverse order of their start, as nested scopes do.
thread_local ProjectEditTransaction* t_current = nullptr;
thread_local int t_rollingBack = 0;

}  // namespace

ProjectEditTransaction::ProjectEditTransaction() : _outer(t_current)
{
    t_current = this;
}

ProjectEditTransaction::~ProjectEditTransaction()
{
    // Must come first: registerProjectUndo() then reaches the enclosing transaction or the
    // manager, instead of adding to the very list being walked.
    t_current = _outer;
    for (Step& step : _steps)
        registerProjectUndo(std::move(step.undo), step.target);
}

void ProjectEditTransaction::rollback()
{
    std::vector<Step> steps = std::move(_steps);
    _steps.clear();
    ++t_rollingBack;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        it->undo();
    LayoutUndoFrame::releaseHeldLayout();
    --t_rollingBack;
}

bool ProjectEditTransaction::keep(std::function<void()>& undo, const void* target)
{
    // Undo closures may register steps of their own as they edit the model; kept, these would
    // outlast the rollback.
    if (t_rollingBack > 0)
        return true;
    if (!t_current)
        return false;
    t_current->_steps.push_back({std::move(undo), target});
    return true;
}
