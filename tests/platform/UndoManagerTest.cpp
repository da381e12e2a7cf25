// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UndoManager.h"

#include <gtest/gtest.h>

using platform::UndoManager;

namespace {

// A value whose setter registers its inverse, as every model setter does.
struct Value {
    // The first member, so `Value{undo}` binds it and leaves v at 0.
    UndoManager& undo;
    int v = 0;
    void set(int next)
    {
        const int old = v;
        // Undoing calls set() again, which registers the opposite change, and that becomes the
        // redo step. `old` is copied because v changes on the next line; `this` is the target that
        // removeAllActionsWithTarget() matches. The action holds a bare pointer, so the value must
        // outlive any replay.
        undo.registerUndo([this, old] { set(old); }, this);
        v = next;
    }
};

}  // namespace

// Outside a group each set() is a step of its own: 0, 5, 9 going forward, back to 5 and then 0,
// and to 9 again after two redos.
TEST(UndoManager, UndoThenRedoOfASetter)
{
    UndoManager undo;
    Value value{undo};
    value.set(5);
    value.set(9);
    undo.undo();
    EXPECT_EQ(value.v, 5);
    undo.undo();
    EXPECT_EQ(value.v, 0);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    undo.redo();
    EXPECT_EQ(value.v, 9);
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    EXPECT_EQ(value.v, 5);
}

// Here a goes 0, 1, 3 and b goes 0, 2. Replayed backwards, the inverses set a to 1, b to 0 and a
// to 0; replayed forwards they would leave a at 1. The inner group joins the outer one, so one
// undo takes back both.
TEST(UndoManager, NestedGroupsUndoAsOneStepInReverseOrder)
{
    UndoManager undo;
    Value a{undo}, b{undo};
    undo.beginUndoGrouping();
    a.set(1);
    undo.beginUndoGrouping();
    b.set(2);
    a.set(3);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 1);
    undo.endUndoGrouping();

    undo.undo();
    EXPECT_EQ(a.v, 0);
    EXPECT_EQ(b.v, 0);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(a.v, 3);
    EXPECT_EQ(b.v, 2);
}

TEST(UndoManager, NewChangeClearsRedoAndFlagsAreSetWhileReplaying)
{
    UndoManager undo;
    Value value{undo};
    bool sawUndoing = false;
    value.set(1);
    // This action registers no inverse, so undoing it adds nothing to redo. The redo step checked
    // further down comes from the second undo, which takes the value from 1 to 0.
    undo.registerUndo([&] { sawUndoing = undo.isUndoing(); });
    undo.undo();
    EXPECT_TRUE(sawUndoing);
    EXPECT_FALSE(undo.isUndoing());
    undo.undo();
    EXPECT_TRUE(undo.canRedo());
    value.set(7);
    EXPECT_FALSE(undo.canRedo());
}

// Disabling nests: two calls need two enables. The set(2) between them is still not recorded, and
// only set(3) makes a step.
TEST(UndoManager, DisabledRegistrationRecordsNothing)
{
    UndoManager undo;
    Value value{undo};
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    value.set(1);
    undo.enableUndoRegistration();
    value.set(2);
    EXPECT_FALSE(undo.canUndo());
    undo.enableUndoRegistration();
    value.set(3);
    EXPECT_TRUE(undo.canUndo());
}

TEST(UndoManager, RemovingActionsByTargetAndAll)
{
    UndoManager undo;
    Value a{undo}, b{undo};
    a.set(1);
    b.set(1);
    undo.removeAllActionsWithTarget(&b);
    // With b's later action gone, the newest step left is a's, so b stays at 1.
    undo.undo();
    EXPECT_EQ(a.v, 0);
    EXPECT_EQ(b.v, 1);
    EXPECT_FALSE(undo.canUndo());
    a.set(4);
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, UndoClosesASingleOpenGroupAndKeepsNames)
{
    UndoManager undo;
    Value value{undo};
    undo.beginUndoGrouping();
    undo.setActionName("Move");
    value.set(3);
    // Undo with one group still open closes that group first and then undoes it as a step; its
    // name passes to the redo side.
    undo.undo();
    EXPECT_EQ(value.v, 0);
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.redoActionName(), "Move");
}

TEST(UndoManager, EmptyGroupLeavesNoStep)
{
    UndoManager undo;
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_FALSE(undo.canUndo());
    undo.endUndoGrouping();  // unbalanced: ignored
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST(UndoManager, ADiscardedGroupLeavesNoStepAndKeepsItsOuterGroup)
{
    UndoManager undo;
    Value a{undo}, b{undo};
    a.set(1);
    undo.beginUndoGrouping();
    b.set(2);
    undo.beginUndoGrouping();
    b.set(0);  // the caller reverses its change itself
    // Drops what the inner group recorded and leaves the outer group open with its own action for
    // b. The discard does not change b back, which is why the caller did so beforehand.
    undo.discardUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 1);
    undo.endUndoGrouping();
    // Runs the outer group's action, which sets b to 0, where it already is. The step for a is
    // older and stays.
    undo.undo();
    EXPECT_EQ(b.v, 0);
    EXPECT_EQ(a.v, 1);

    undo.beginUndoGrouping();
    b.set(7);
    b.set(0);
    undo.discardUndoGrouping();
    undo.undo();  // the step before the discarded group
    EXPECT_EQ(a.v, 0);
    EXPECT_FALSE(undo.canUndo());
    undo.discardUndoGrouping();  // unbalanced: ignored
    EXPECT_EQ(undo.groupingLevel(), 0);
}

// What only goes along with a change (the playhead's place) never makes a step by itself: not
// in a group, not outside one, not after the change beside it was removed; it leaves the redo
// steps; beside a change it is undone and redone with it.
TEST(UndoManager, WhatOnlyGoesAlongWithAChangeMakesNoStepByItself)
{
    UndoManager undo;
    Value value{undo};
    int playhead = 0;
    // Has to be called before the playhead moves, because it captures the place to return to.
    const auto follow = [&undo, &playhead] {
        const int old = playhead;
        undo.registerFollowing([&playhead, old] { playhead = old; });
    };
    // Leaves one redo step, which the followers registered below must not clear.
    value.set(1);
    undo.undo();
    ASSERT_TRUE(undo.canRedo());

    undo.beginUndoGrouping();
    follow();
    EXPECT_FALSE(undo.openGroupHasChange());
    undo.endUndoGrouping();
    follow();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(undo.canRedo()) << "no change, so the undone step stays reachable";

    undo.beginUndoGrouping();
    follow();
    playhead = 5;
    value.set(2);
    EXPECT_TRUE(undo.openGroupHasChange());
    undo.endUndoGrouping();
    // One undo runs both parts of the group: the value goes from 2 to 0 and the playhead from 5 to
    // 0.
    undo.undo();
    EXPECT_EQ(value.v, 0);
    EXPECT_EQ(playhead, 0);

    undo.beginUndoGrouping();
    follow();
    value.set(3);
    undo.endUndoGrouping();
    // Takes the value's action out of a closed group, so only the follower is left in it.
    undo.removeAllActionsWithTarget(&value);
    EXPECT_FALSE(undo.canUndo()) << "the playhead's part alone is no step";
}
