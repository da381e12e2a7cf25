// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace platform {

// Records closures that reverse model changes and replays them as undo and redo steps.
//
// Changes registered between beginUndoGrouping() and the matching endUndoGrouping() form one
// step; groups nest, and an inner group is part of its outer group's step. A registration
// outside any group is a step of its own. While undoing, registrations go to the redo stack
// (and the other way round), so a setter that registers its old value gets redo for free.
// A step holds at least one change: what only goes along with a change (registerFollowing())
// never makes a step by itself.
class UndoManager {
public:
    using Action = std::function<void()>;

    UndoManager() = default;
    virtual ~UndoManager() = default;
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Adds `action` to the open group. `target` names the object the action belongs to, for
    // removeAllActionsWithTarget(); it is never dereferenced.
    void registerUndo(Action action, const void* target = nullptr);
    // Adds `action` as something that goes along with the changes of the open group (the
    // playhead's place before an edit) but is no change itself: a group that holds nothing
    // else leaves no step, and the redo steps stay.
    void registerFollowing(Action action, const void* target = nullptr);

    virtual void beginUndoGrouping();
    virtual void endUndoGrouping();
    // Closes the innermost open group and forgets what it registered, for a change the
    // caller has already reversed (a gesture rolled back): it leaves no step behind.
    void discardUndoGrouping();
    int groupingLevel() const { return static_cast<int>(_open.size()); }
    // Whether the innermost open group holds a change (something registerUndo() added); false
    // with no group open.
    bool openGroupHasChange() const;

    bool canUndo() const { return !_undoStack.empty(); }
    bool canRedo() const { return !_redoStack.empty(); }
    // Undoes the last step; a single open group is closed first. Does nothing while groups
    // are nested or during an undo or redo.
    void undo();
    void redo();
    bool isUndoing() const { return _isUndoing; }
    bool isRedoing() const { return _isRedoing; }

    void disableUndoRegistration() { ++_disableCount; }
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return _disableCount == 0; }

    void removeAllActions();
    void removeAllActionsWithTarget(const void* target);

    // Name of the step being built (set inside a group) and of the next undo and redo steps.
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;

private:
    struct Entry {
        Action action;
        const void* target;
        bool isChange;
    };
    struct Group {
        std::vector<Entry> entries;
        QString actionName;

        bool hasChange() const;
    };

    std::vector<Group>& stackForNewSteps();
    void add(Entry entry);
    void pushStep(Group group);
    void replay(std::vector<Group>& from, bool& flag);

    std::vector<Group> _open;
    std::vector<Group> _undoStack;
    std::vector<Group> _redoStack;
    int _disableCount = 0;
    bool _isUndoing = false;
    bool _isRedoing = false;
};

}  // namespace platform
