// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditFixture.h"

#include "engine/program/EngineLimits.h"

namespace {

// Copies (or cuts) the focused clips and pastes them at `position`, each as one user action.
class CopyPaste : public EditFixture {
protected:
    // The undo group makes a cut over several tracks a single step, so one undo() brings back all
    // the clips it removed.
    static void copy(bool cut = false)
    {
        asOneAction([cut] { timeline().copyOrCutFocusClips(cut); });
    }

    // asOneAction returns nothing, so the result comes out through a captured local.
    static bool paste(int64_t position)
    {
        bool pasted = false;
        asOneAction([&] { pasted = timeline().addCopiedOrCutedClipsAtPosition(position); });
        return pasted;
    }
};

}  // namespace

TEST_F(CopyPaste, NothingFocusedGivesNothingToPaste)
{
    place(ClipType::Video, 3000);
    place(ClipType::Audio, 1000, 500);
    timeline().resetAllFocusClips();
    copy();
    // An absent list would not equal an empty one, so this also shows that copying gave each track
    // a list.
    for (const std::shared_ptr<CommonTrack>& each : timeline().allTrack())
        EXPECT_EQ(each->getCopiedClips(), ClipList()) << toStored(each->trackType());
    EXPECT_FALSE(timeline().canPasteClips());
    const SavedProject before(timeline());
    EXPECT_FALSE(paste(1000)) << "a paste of nothing changes nothing";
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

// The earliest copied clip lands on the paste position and the others shift by the same amount:
// 3000 goes to 10000, so 5000 goes to 12000.
TEST_F(CopyPaste, ClipsOfSeveralTracksKeepTheirDistanceToTheEarliest)
{
    const auto audio = place(ClipType::Audio, 1000, 3000);
    const auto music = place(ClipType::Music, 1000, 5000);
    focusOnly({audio, music});
    copy();
    EXPECT_TRUE(timeline().canPasteClips());
    const SavedProject before(timeline());

    EXPECT_TRUE(paste(10'000));
    EXPECT_EQ(spans(TrackType::Audio), "3000-4000 10000-11000");
    EXPECT_EQ(spans(TrackType::Music), "5000-6000 12000-13000");
    // Each add focuses the clip it added: the last one stays focused.
    ASSERT_EQ(timeline().focusClipsCount(), 1);
    EXPECT_TRUE(track(TrackType::Music)->getAllClips().last()->isSameClip(timeline().selectedClip().get()));
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

TEST_F(CopyPaste, AMainTrackBlockGoesInAsAWholeAndSplitsTheClipUnderIt)
{
    const auto first = place(ClipType::Video, 2000);
    const auto second = place(ClipType::Video, 3000, 2000);
    place(ClipType::Video, 10'000, 5000);
    focusOnly({first, second});
    copy();
    const SavedProject before(timeline());

    EXPECT_TRUE(paste(8000));
    // The third clip lay at 5000-15000 and is split at 8000. The block of 2000 + 3000 goes in
    // there, and the remaining 7000 move on to 13000-20000.
    EXPECT_EQ(spans(TrackType::Video), "0-2000 2000-5000 5000-8000 8000-10000 10000-13000 13000-20000");
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

TEST_F(CopyPaste, TheMainTrackBlockKeepsItsDistanceToAnEarlierClipElsewhere)
{
    place(ClipType::Video, 3000);
    const auto middle = place(ClipType::Video, 3000, 3000);
    place(ClipType::Video, 20'000, 6000);
    const auto audio = place(ClipType::Audio, 1000, 1000);
    focusOnly({middle, audio});
    copy();

    // The audio clip is the earliest: it lands at 5000 and the main-track copy 2000 later, in
    // the middle of the long clip, which is split there.
    EXPECT_TRUE(paste(5000));
    EXPECT_EQ(spans(TrackType::Audio), "1000-2000 5000-6000");
    // The long clip lay at 6000-26000: 1000 of it stays before the cut at 7000, and the other
    // 19000 follow the copy from 10000 to 29000.
    EXPECT_EQ(spans(TrackType::Video), "0-3000 3000-6000 6000-7000 7000-10000 10000-29000");
    expectConsistent();
}

TEST_F(CopyPaste, PastingBeyondTheMainTrackAppendsTheBlock)
{
    const auto first = place(ClipType::Video, 2000);
    place(ClipType::Video, 3000, 2000);
    focusOnly({first});
    copy();
    // The main track keeps no gaps, so a position far behind its end at 5000 means directly at the
    // end.
    EXPECT_TRUE(paste(50'000));
    EXPECT_EQ(spans(TrackType::Video), "0-2000 2000-5000 5000-7000");
    expectConsistent();
}

TEST_F(CopyPaste, PastingTwiceAddsTwoIndependentSets)
{
    const auto audio = place(ClipType::Audio, 1000, 0);
    focusOnly({audio});
    copy();
    EXPECT_TRUE(paste(5000));
    EXPECT_TRUE(paste(8000));
    const ClipList clips = track(TrackType::Audio)->getAllClips();
    EXPECT_EQ(spans(TrackType::Audio), "0-1000 5000-6000 8000-9000");
    ASSERT_EQ(clips.size(), 3);
    // Different engine pointers show that each paste makes clips of its own instead of placing the
    // copied ones.
    EXPECT_NE(clips[1]->clipPointerValue(), clips[2]->clipPointerValue());
    EXPECT_NE(clips[0]->clipPointerValue(), clips[1]->clipPointerValue());
    expectConsistent();

    undoManager().undo();
    EXPECT_EQ(spans(TrackType::Audio), "0-1000 5000-6000");
}

TEST_F(CopyPaste, ACutPictureInPictureTrackComesBackAtItsLevel)
{
    const auto lower = placeOnPIP(0, ClipType::PIPImage, 1000, 0);
    // Index 1 exists by now because the tidying keeps an empty track after the used ones; that is
    // also why two used tracks count as three.
    placeOnPIP(1, ClipType::PIPVideo, 1000, 2000);
    // Held here to prove that the paste brings back this same track object at index 0, not a new
    // one in its place.
    const std::shared_ptr<CommonTrack> cutTrack = track(TrackType::PIP, 0);
    focusOnly({lower});
    copy(true);
    // The emptied track was dropped and is held for the paste.
    ASSERT_EQ(timeline().PIPTrackCount(), 2);
    EXPECT_EQ(timeline().cutPIPTracks(), TrackList{cutTrack});
    EXPECT_TRUE(timeline().canPasteClips());
    const SavedProject afterCut(timeline());

    EXPECT_TRUE(paste(5000));
    ASSERT_EQ(timeline().PIPTrackCount(), 3);
    EXPECT_EQ(track(TrackType::PIP, 0), cutTrack);
    EXPECT_EQ(spans(TrackType::PIP, 0), "5000-6000");
    EXPECT_TRUE(timeline().cutPIPTracks().isEmpty());
    expectConsistent();
    const SavedProject afterPaste(timeline());

    // Undo takes the track away again and holds it for the next paste.
    expectUndoAndRedo(afterCut, afterPaste);
    // expectUndoAndRedo ends in the redone state, so the paste has to be undone once more before
    // it can be repeated.
    undoManager().undo();
    EXPECT_EQ(timeline().cutPIPTracks(), TrackList{cutTrack});
    EXPECT_TRUE(paste(5000));
    EXPECT_TRUE(sameProject(afterPaste, SavedProject(timeline())));
}

TEST_F(CopyPaste, AHeldTrackWithNothingCopiedGivesNothingToPaste)
{
    const auto lower = placeOnPIP(0, ClipType::PIPImage, 1000, 0);
    placeOnPIP(1, ClipType::PIPImage, 1000, 0);
    // No focus, so the copy gives the tracks empty lists, the state this test needs.
    focusOnly({});
    copy();
    asOneAction([&] {
        track(TrackType::PIP, 0)->removeClip(lower);
        timeline().autoAdjustPIPTracks();
    });
    // The upkeep held the emptied track because it had a copied list, an empty one.
    ASSERT_EQ(timeline().cutPIPTracks().size(), 1);
    // A held track does not count by itself; there must be a copied clip too.
    EXPECT_FALSE(timeline().canPasteClips());
    // The emptied track was dropped, so index 0 is now the track that was at index 1. A new copy
    // also lets go of the held track.
    focusOnly({track(TrackType::PIP, 0)->getAllClips().first()});
    copy();
    EXPECT_TRUE(timeline().cutPIPTracks().isEmpty());
    EXPECT_TRUE(timeline().canPasteClips());
}

TEST_F(CopyPaste, AnUndoneCutPastesItsClipsOnce)
{
    const auto lower = placeOnPIP(0, ClipType::PIPImage, 1000, 0);
    placeOnPIP(1, ClipType::PIPImage, 1000, 0);
    focusOnly({lower});
    copy(true);
    undoManager().undo();
    ASSERT_EQ(timeline().PIPTrackCount(), 3);

    EXPECT_TRUE(paste(3000));
    // The undo put the original back at 0 and its track back on the timeline, so the paste must
    // add exactly one copy, at 3000.
    EXPECT_EQ(spans(TrackType::PIP, 0), "0-1000 3000-4000");
    expectConsistent();
}

TEST_F(CopyPaste, APasteTheEngineCannotTakeChangesNothing)
{
    const auto video = place(ClipType::Video, 2000);
    const auto audio = place(ClipType::Audio, 1000, 500);
    focusOnly({video, audio});
    copy();
    // Empties the history, so that canUndo() below speaks of the failed paste alone.
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    // The main-track copy fits; the audio copy would start beyond the engine's longest time.
    EXPECT_FALSE(paste(engine::kMaxTime - 200));
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_FALSE(undoManager().canUndo());
    expectConsistent();
}
