// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "model/project/ProjectEditTransaction.h"

// Edits made while a ProjectEditTransaction is alive stay out of the undo manager until its scope
// ends, and rollback() takes them back instead. The tests place clips through the fixture, clear
// the history so that what follows counts alone, and then check positions, clip lists and
// canUndo(). A kept edit becomes one undo step, and an inner transaction rolls back without
// touching the outer one.
TEST_F(TimelineFixture, ARolledBackEditLeavesTheProjectAsItWasAndRecordsNothing)
{
    const auto first = place(ClipType::Audio, 1000, 0);
    undoManager().removeAllActions();
    {
        ProjectEditTransaction transaction;
        track(TrackType::Audio)->removeClip(first);
        place(ClipType::Audio, 2000, 500);
        transaction.rollback();
    }
    ASSERT_EQ(track(TrackType::Audio)->getAllClips(), ClipList{first});
    EXPECT_EQ(first->position(), 0);
    EXPECT_FALSE(undoManager().canUndo());
    expectConsistent();
}

TEST_F(TimelineFixture, AKeptEditReachesTheUndoManagerInItsOrderWhenItEnds)
{
    const auto first = place(ClipType::Audio, 1000, 0);
    undoManager().removeAllActions();
    // The group is opened before the transaction, closed and reopened inside it, and closed after
    // it, so group boundaries cross the transaction's own. canUndo() still has to stay false after
    // the inner endUndoGrouping().
    undoManager().beginUndoGrouping();
    {
        ProjectEditTransaction transaction;
        first->setPositionWithUndoRedo(3000);
        first->setPositionWithUndoRedo(5000);
        undoManager().endUndoGrouping();
        EXPECT_FALSE(undoManager().canUndo());
        undoManager().beginUndoGrouping();
    }
    undoManager().endUndoGrouping();
    undoManager().undo();
    EXPECT_EQ(first->position(), 0);
    EXPECT_FALSE(undoManager().canUndo());
    undoManager().redo();
    EXPECT_EQ(first->position(), 5000);
}

TEST_F(TimelineFixture, AnInnerRollbackUndoesOnlyTheInnerEdit)
{
    const auto clip = place(ClipType::Music, 1000, 0);
    undoManager().removeAllActions();
    {
        ProjectEditTransaction outer;
        clip->setPositionWithUndoRedo(2000);
        {
            ProjectEditTransaction inner;
            clip->setPositionWithUndoRedo(4000);
            inner.rollback();
        }
        EXPECT_EQ(clip->position(), 2000);
    }
    undoManager().undo();
    // Undo goes from 2000 straight to 0: the inner move to 4000 leaves no step.
    EXPECT_EQ(clip->position(), 0);
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(TimelineFixture, ARollbackNeedsNoUndoManager)
{
    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
    const auto clip = place(ClipType::Title, 1000, 0);
    ProjectEditTransaction transaction;
    clip->rightTrimTime(2000);
    track(TrackType::Title)->removeClip(clip);
    transaction.rollback();
    EXPECT_EQ(track(TrackType::Title)->getAllClips(), ClipList{clip});
    EXPECT_EQ(clip->duration(), 1000);
    expectConsistent();
}
