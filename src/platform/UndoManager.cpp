// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UndoManager.h"

#include <QtGlobal>

#include <algorithm>

namespace platform {

// Gathers registered closures into steps and replays them. add() puts an entry into the innermost
// open group or, with none open, makes it a step at once; endUndoGrouping() folds an inner group
// into its parent and passes the outermost to pushStep(). replay() runs a step's actions inside a
// new group, so what they register becomes the opposite step. Only undoing selects the redo stack:
// a redo's registrations go to the undo stack, as new changes do.
std::vector<UndoManager::Group>& UndoManager::stackForNewSteps()
{
    return _isUndoing ? _redoStack : _undoStack;
}

bool UndoManager::Group::hasChange() const
{
    return std::any_of(entries.begin(), entries.end(), [](const Entry& entry) { return entry.isChange; });
}

void UndoManager::pushStep(Group group)
{
    if (!group.hasChange())
        return;
    stackForNewSteps().push_back(std::move(group));
}

void UndoManager::add(Entry entry)
{
    // An empty action is dropped here because calling an empty std::function during replay would
    // throw.
    if (!isUndoRegistrationEnabled() || !entry.action)
        return;
    // A new change makes the steps undone so far unreachable, as in every editor.
    if (entry.isChange && !_isUndoing && !_isRedoing)
        _redoStack.clear();
    if (_open.empty()) {
        pushStep(Group{{std::move(entry)}, {}});
        return;
    }
    _open.back().entries.push_back(std::move(entry));
}

void UndoManager::registerUndo(Action action, const void* target)
{
    add({std::move(action), target, true});
}

void UndoManager::registerFollowing(Action action, const void* target)
{
    add({std::move(action), target, false});
}

bool UndoManager::openGroupHasChange() const
{
    return !_open.empty() && _open.back().hasChange();
}

void UndoManager::beginUndoGrouping()
{
    _open.emplace_back();
}

void UndoManager::endUndoGrouping()
{
    if (_open.empty()) {
        qWarning("endUndoGrouping called with no open undo group");
        return;
    }
    Group closed = std::move(_open.back());
    _open.pop_back();
    if (_open.empty()) {
        pushStep(std::move(closed));
        return;
    }
    Group& parent = _open.back();
    for (Entry& entry : closed.entries)
        parent.entries.push_back(std::move(entry));
    // The inner name only fills a gap: an outer group that already has a name keeps it.
    if (parent.actionName.isEmpty())
        parent.actionName = closed.actionName;
}

void UndoManager::discardUndoGrouping()
{
    if (_open.empty()) {
        qWarning("discardUndoGrouping called with no open undo group");
        return;
    }
    _open.pop_back();
}

void UndoManager::replay(std::vector<Group>& from, bool& flag)
{
    if (_isUndoing || _isRedoing)
        return;
    if (_open.size() == 1)
        endUndoGrouping();
    // Tested after the closing above, which may just have put the first step on the undo stack.
    if (!_open.empty() || from.empty())
        return;
    Group step = std::move(from.back());
    from.pop_back();
    flag = true;
    beginUndoGrouping();
    setActionName(step.actionName);
    // The latest change is reversed first: a value set from 1 to 2 and then to 3 goes back to 2,
    // then to 1.
    for (auto it = step.entries.rbegin(); it != step.entries.rend(); ++it)
        it->action();
    // Must run while the flag is still set, since the closing picks the stack by it.
    endUndoGrouping();
    flag = false;
}

void UndoManager::undo()
{
    replay(_undoStack, _isUndoing);
}

void UndoManager::redo()
{
    replay(_redoStack, _isRedoing);
}

void UndoManager::enableUndoRegistration()
{
    // Disabling nests: after two disable calls, one enable leaves the count at 1 and registration
    // off. An unmatched enable must not take the count below 0, which would also read as disabled.
    if (_disableCount > 0)
        --_disableCount;
}

void UndoManager::removeAllActions()
{
    _open.clear();
    _undoStack.clear();
    _redoStack.clear();
}

void UndoManager::removeAllActionsWithTarget(const void* target)
{
    auto strip = [target](std::vector<Group>& groups, bool dropEmpty) {
        for (Group& group : groups)
            std::erase_if(group.entries, [target](const Entry& e) { return e.target == target; });
        if (dropEmpty)
            std::erase_if(groups, [](const Group& g) { return !g.hasChange(); });
    };
    // Open groups stay even when emptied, because their endUndoGrouping() calls are still to come;
    // finished steps left without a change are dropped.
    strip(_open, false);
    strip(_undoStack, true);
    strip(_redoStack, true);
}

void UndoManager::setActionName(const QString& name)
{
    if (!_open.empty())
        _open.back().actionName = name;
    else if (!stackForNewSteps().empty())
        stackForNewSteps().back().actionName = name;
}

QString UndoManager::undoActionName() const
{
    return _undoStack.empty() ? QString() : _undoStack.back().actionName;
}

QString UndoManager::redoActionName() const
{
    return _redoStack.empty() ? QString() : _redoStack.back().actionName;
}

}  // namespace platform
