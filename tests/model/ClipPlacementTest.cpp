// SPDX-License-Identifier: GPL-3.0-or-later
// Inserting and splitting clips: CommonTimeline::addClip by each track's rule, spliteClip,
// splitClipDidntSortPosition and the Split command.

#include "EditFixture.h"
#include "EditedMarks.h"

#include "engine/program/EngineLimits.h"

#include <ostream>
#include <vector>

namespace {

// Clips of one type placed plainly, then one more placed by the track's rule.
struct PlacementCase {
    const char* name;
    ClipType clipType;
    std::vector<std::pair<int64_t, int64_t>> before;  // start, length
    int64_t position;
    int64_t length;
    // The whole track after the placement, as start-end pairs in order of time, separated by
    // spaces.
    const char* spansAfter;
    // Left out by the cases that insert; only the overwriting record case sets it.
    bool recordMerge = false;

    friend void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }
};

class Placement : public EditFixture, public ::testing::WithParamInterface<PlacementCase> {};

// A sound clip, or a video clip with its sound, split in the middle.
class SoundSplit : public EditFixture, public ::testing::WithParamInterface<ClipType> {};

// Reads the sound's fade-in from either kind of clip that carries sound, so that one test body
// serves both parameters.
int fadeIn(const CommonClip& clip)
{
    if (const auto* video = dynamic_cast<const VideoClip*>(&clip))
        return video->getFadeIn();
    // A reference cast throws std::bad_cast for a clip that is neither video nor audio, so a wrong
    // clip fails the test instead of reading a null pointer.
    return dynamic_cast<const AudioClip&>(clip).getFadeIn();
}

// Counterpart of fadeIn, with the same demand on the kind of clip.
int fadeOut(const CommonClip& clip)
{
    if (const auto* video = dynamic_cast<const VideoClip*>(&clip))
        return video->getFadeOut();
    return dynamic_cast<const AudioClip&>(clip).getFadeOut();
}

}  // namespace

TEST_P(Placement, FollowsTheTracksRule)
{
    const PlacementCase& c = GetParam();
    for (const auto& [start, length] : c.before)
        place(c.clipType, length, start);
    // Runs before the history is cleared and the snapshot is taken, so whatever it changes counts
    // as part of the starting state.
    timeline().autoAdjustPIPTracks();
    undoManager().removeAllActions();
    const SavedProject before(timeline());
    const std::shared_ptr<CommonClip> clip = makeClip(c.clipType, c.length);

    asOneAction([&] {
        // Set directly before the placement it is meant for, because addClip uses the flag up; the
        // check further down expects it to be off again.
        timeline().setRecordClipMerge(c.recordMerge);
        EXPECT_TRUE(timeline().addClip(clip, trackFor(c.clipType), c.position));
    });
    EXPECT_EQ(spans(*trackFor(c.clipType)), c.spansAfter);
    EXPECT_FALSE(timeline().isRecordClipMerge());
    EXPECT_EQ(timeline().focusClips(), ClipList{clip});  // the new clip, and nothing else
    expectConsistent();
    // The second snapshot is taken here, after the placement, and is what the redo must lead back
    // to.
    expectUndoAndRedo(before, SavedProject(timeline()));
}

// AudioSplitsAndPushes: inserting 2000 ms at 500 cuts 0-1000 in two, moves the second piece to
// 2500-3000 and pushes the clip at 5000 to 7000. MusicJustReachedStays: 3000-5000 only touches the
// next clip, so nothing moves. RecordMergeOverwrites: 1000-2000 is replaced and the rest stays at
// 2000-4000, where RecordInserts moves it to 2000-5000. Effects give way: one wholly covered is
// removed, and 3000-6000 under 2000-4000 keeps only 4000-6000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"EmptyMainTrackStartsAtZero", ClipType::Video, {}, 5000, 2000, "0-2000"},
        PlacementCase{
            "BeyondTheMainTrackGoesToItsEnd", ClipType::Video, {{0, 8000}}, 1'000'000, 2000, "0-8000 8000-10000"},
        PlacementCase{"InsideAMainTrackClipGoesBetweenItsPieces",
                      ClipType::Image,
                      {{0, 4000}, {4000, 4000}},
                      2000,
                      2000,
                      "0-2000 2000-4000 4000-6000 6000-10000"},
        PlacementCase{"AudioSplitsAndPushes",
                      ClipType::Audio,
                      {{0, 1000}, {5000, 1000}},
                      500,
                      2000,
                      "0-500 500-2500 2500-3000 7000-8000"},
        PlacementCase{"AudioOutOfReachStays", ClipType::Audio, {{5000, 1000}}, 1000, 2000, "1000-3000 5000-6000"},
        PlacementCase{"MusicJustReachedStays", ClipType::Music, {{5000, 1000}}, 3000, 2000, "3000-5000 5000-6000"},
        PlacementCase{
            "PictureInPictureInserts", ClipType::PIPImage, {{1000, 2000}}, 2000, 1000, "1000-2000 2000-3000 3000-4000"},
        PlacementCase{"RecordInserts", ClipType::Record, {{0, 4000}}, 1000, 1000, "0-1000 1000-2000 2000-5000"},
        PlacementCase{
            "RecordMergeOverwrites", ClipType::Record, {{0, 4000}}, 1000, 1000, "0-1000 1000-2000 2000-4000", true},
        PlacementCase{"TitleSplitAround", ClipType::Title, {{0, 10'000}}, 4000, 2000, "0-4000 4000-6000 6000-10000"},
        PlacementCase{"TitleEndingTogetherIsCutBack", ClipType::Title, {{0, 6000}}, 4000, 2000, "0-4000 4000-6000"},
        PlacementCase{"TitleEndingAtTheStartStays", ClipType::Title, {{0, 4000}}, 4000, 2000, "0-4000 4000-6000"},
        PlacementCase{"EffectInsideGoes", ClipType::Effect, {{2000, 2000}}, 1000, 4000, "1000-5000"},
        PlacementCase{"EffectEndCutBack", ClipType::Effect, {{0, 3000}}, 2000, 2000, "0-2000 2000-4000"},
        PlacementCase{"EffectStartCutBack", ClipType::Effect, {{3000, 3000}}, 2000, 2000, "2000-4000 4000-6000"}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(EditFixture, APlacementTheEngineRefusesLeavesTheProjectAsItWas)
{
    // The pushed second piece would start beyond the longest time the engine takes.
    place(ClipType::Audio, 2000, engine::kMaxTime - 1000);
    const auto placed = place(ClipType::Audio, 1000, 0);
    undoManager().removeAllActions();
    // Gives the focus a known value, so the end of the test can tell that refused placements leave
    // it alone.
    focusOnly({placed});
    const SavedProject before(timeline());

    // Set before a placement that fails, to show that a refusal uses the flag up too.
    timeline().setRecordClipMerge(true);
    // The long clip starts 1000 before the limit and is hit 500 into its length. Its second piece
    // would have to move 2000 on, to 1500 beyond kMaxTime. The refusal must also leave the first
    // piece uncut.
    EXPECT_FALSE(timeline().addClip(makeClip(ClipType::Audio, 2000), track(TrackType::Audio), engine::kMaxTime - 500));
    EXPECT_FALSE(timeline().addClip(placed, track(TrackType::Audio), 5000));  // already on the track
    EXPECT_FALSE(timeline().addClip(makeClip(ClipType::PIPImage, 1000), {TrackType::PIP, 5}, 0));  // no such track
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    // A refused placement must not leave an empty or partial step that the user could undo.
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_FALSE(timeline().isRecordClipMerge());
    EXPECT_EQ(timeline().focusClips(), ClipList{placed});
    expectConsistent();
}

TEST_F(EditFixture, TheRecordMergeFlagServesOnlyTheNextPlacement)
{
    place(ClipType::Record, 4000, 0);
    // The audio placement that follows uses the flag up although it is not a recording, so the
    // record clip after it is inserted. Had the flag survived, the track would end at 4000 and not
    // at 5000.
    timeline().setRecordClipMerge(true);
    EXPECT_TRUE(timeline().addClip(makeClip(ClipType::Audio, 1000), {TrackType::Audio, 0}, 0));
    EXPECT_TRUE(timeline().addClip(makeClip(ClipType::Record, 1000), {TrackType::Record, 0}, 1000));
    EXPECT_EQ(spans(TrackType::Record), "0-1000 1000-2000 2000-5000");  // inserted
}

TEST_F(EditFixture, ASplitAtAClipsEdgeDoesNothing)
{
    const auto clip = place(ClipType::Audio, 2000, 1000);
    undoManager().removeAllActions();
    // The clip covers 1000-3000. A cut at either end would leave a piece of no length, so both are
    // refused.
    EXPECT_FALSE(timeline().spliteClip(clip, track(TrackType::Audio), 1000, true));
    EXPECT_FALSE(timeline().spliteClip(clip, track(TrackType::Audio), 3000, true));
    // 2000 lies well inside the clip, so only the wrong track can be the reason for this refusal.
    EXPECT_FALSE(timeline().spliteClip(clip, track(TrackType::Music), 2000, true));  // not on that track
    EXPECT_EQ(spans(TrackType::Audio), "1000-3000");
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_P(SoundSplit, KeepsTheSourceAndDropsTheFadesAtTheCut)
{
    const ClipType clipType = GetParam();
    const auto clip = place(clipType, 4000, 0);
    // The fades of a video clip are set on the sound clip it carries; a plain sound clip takes
    // them itself.
    const auto sound = clipType == ClipType::Video ? std::static_pointer_cast<VideoClip>(clip)->audioClip()
                                                   : std::static_pointer_cast<AudioClip>(clip);
    sound->setFadeIn(1000);
    sound->setFadeOut(1500);
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    asOneAction([&] { EXPECT_TRUE(timeline().spliteClip(clip, trackFor(clipType), 2500, true)); });
    const ClipList pieces = trackFor(clipType)->getAllClips();
    // Stops the test here if the split failed, before the pieces are indexed.
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(spans(*trackFor(clipType)), "0-2500 2500-4000");
    // The third value is where the piece starts in its source. The second piece starts at 2500
    // there, just where the first one stops, so the sound runs on across the cut.
    EXPECT_EQ(pieces[0]->clipTimes(), (ClipTimes{0, 2500, 0}));
    EXPECT_EQ(pieces[1]->clipTimes(), (ClipTimes{2500, 4000, 2500}));
    // The outer fades survive at full length: 1000 fits into the 2500 ms piece, and 1500 exactly
    // fills the other one. The two sides at the cut become zero, or the sound would dip in the
    // middle.
    EXPECT_EQ(fadeIn(*pieces[0]), 1000);
    EXPECT_EQ(fadeOut(*pieces[0]), 0);
    EXPECT_EQ(fadeIn(*pieces[1]), 0);
    EXPECT_EQ(fadeOut(*pieces[1]), 1500);
    EXPECT_EQ(timeline().focusClips(), pieces);
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

INSTANTIATE_TEST_SUITE_P(Clips, SoundSplit, ::testing::Values(ClipType::Audio, ClipType::Video),
                         [](const ::testing::TestParamInfo<ClipType>& info) {
                             // GoogleTest builds the test name from this, so it must be unique and
                             // made of letters and digits.
                             return info.param == ClipType::Audio ? "Sound" : "VideoWithSound";
                         });

TEST_F(EditFixture, SplittingAMainTrackClipHandsItsTransitionToTheSecondPiece)
{
    // Three clips in a row, so the one being split has a neighbour on both sides and a transition
    // to each.
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 6000, 4000));
    place(ClipType::Video, 4000, 10'000);
    giveTransition(*first, 1000);
    giveTransition(*second, 1500);
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    // 1000 into the second clip: both transitions are limited to half of the first piece.
    asOneAction(
        [&] { EXPECT_TRUE(timeline().spliteClip(second, track(TrackType::Video), second->position() + 1000, true)); });
    // The expected order is first, second, the new piece, then the untouched third clip, so index
    // 2 is the piece split off.
    const ClipList clips = track(TrackType::Video)->getAllClips();
    ASSERT_EQ(clips.size(), 4);
    const auto rest = std::static_pointer_cast<VideoClip>(clips[2]);
    // The first piece is 1000 long and half of it is 500, so the 1000 transition leading into it
    // shrinks to that. The one leading out of the new piece goes from 1500 to 500 as well.
    EXPECT_EQ(first->transitionDuration(), 500);
    // The pieces must meet in a plain cut; a transition left here would blend the clip with its
    // own continuation.
    EXPECT_FALSE(second->hasTransition());
    EXPECT_EQ(rest->transitionDuration(), 500);
    EXPECT_EQ(second->duration(), 1000);
    EXPECT_EQ(rest->duration(), 5000);
    // 1000 of the source went to the first piece, so the remaining 5000 start there.
    EXPECT_EQ(rest->clipStartTime(), 1000);
    EXPECT_TRUE(second->focus());
    EXPECT_TRUE(rest->focus());
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

TEST_F(EditFixture, OpeningAGapSplitsAndMovesWithPlainPositions)
{
    const auto first = place(ClipType::Video, 4000);
    const auto second = place(ClipType::Video, 2000, 4000);
    // Without a clip the call answers false and must not open the gap either, as the unchanged
    // spans show.
    EXPECT_FALSE(
        timeline().splitClipDidntSortPosition(nullptr, track(TrackType::Video), {.position = 1000, .length = 3000}));
    EXPECT_EQ(spans(TrackType::Video), "0-4000 4000-6000");

    EXPECT_TRUE(
        timeline().splitClipDidntSortPosition(first, track(TrackType::Video), {.position = 1000, .length = 3000}));
    // The cut at 1000 leaves a 3000 ms piece, which moves by the gap of 3000 to 4000-7000; the
    // second clip moves by the same amount, from 4000 to 7000. The hole at 1000-4000 remains.
    EXPECT_EQ(spans(TrackType::Video), "0-1000 4000-7000 7000-9000");  // the next layout closes the gap
    // Unlike spliteClip with its last argument true, this split leaves the focus unset.
    EXPECT_FALSE(first->focus());
    // 7000 is the start of the second clip, so there is nothing to cut and the answer is false,
    // yet the clip still moves by 500. False here means that no clip was split, not that the track
    // is unchanged.
    EXPECT_FALSE(
        timeline().splitClipDidntSortPosition(second, track(TrackType::Video), {.position = 7000, .length = 500}));
    EXPECT_EQ(spans(TrackType::Video), "0-1000 4000-7000 7500-9500");
}

TEST_F(EditFixture, TheSplitCommandCutsEveryFocusedClipUnderTheTime)
{
    const auto picture = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    place(ClipType::Video, 3000, 4000);
    // The transition makes the two video clips overlap by 1000, so the second one starts at 3000
    // instead of 4000.
    giveTransition(*picture, 1000);
    const auto title = place(ClipType::Title, 2000, 1000);
    // Ends exactly at the split time, so it must stay whole even though it is focused.
    const auto endsThere = place(ClipType::Audio, 2000, 0);
    const auto music = place(ClipType::Music, 4000, 500);
    place(ClipType::Effect, 4000, 0);  // not focused
    // Has to come before the transition gets its focus, since it leaves only the listed clips
    // focused.
    focusOnly({title, endsThere, music});
    picture->setTransFocus(true);  // only the transition: the clip is split all the same
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    asOneAction([&] { EXPECT_TRUE(timeline().splitFocusClipsAtPosition(2000)); });
    // The picture is cut into two halves of 2000. The 1000 transition now belongs to the second
    // half and is just half its length, so it is not shortened and the next clip still starts at
    // 3000.
    EXPECT_EQ(spans(TrackType::Video), "0-2000 2000-4000 3000-6000");  // the transition went along
    EXPECT_EQ(spans(TrackType::Title), "1000-2000 2000-3000");
    EXPECT_EQ(spans(TrackType::Audio), "0-2000");
    EXPECT_EQ(spans(TrackType::Music), "500-2000 2000-4500");
    EXPECT_EQ(spans(TrackType::Effect), "0-4000");
    // Each split moves the focus to its own pieces, so after several splits only the two music
    // pieces hold it.
    EXPECT_EQ(timeline().focusClips(), track(TrackType::Music)->getAllClips());  // the last clip split
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

// Edits that find nothing to change say so: they answer false, record no undo step and post no
// change notice.
TEST_F(EditFixture, EditsThatChangeNothingAnswerFalseRecordAndPostNothing)
{
    struct Case {
        const char* name;
        // Takes the clip as an argument because the loop places a new one for each case.
        std::function<bool(const std::shared_ptr<CommonClip>&)> edit;
    };
    // The clip lies at 1000-5000, so a split at 5000 meets only its end.
    const Case cases[] = {
        {"split where no focused clip is", [](const auto&) { return timeline().splitFocusClipsAtPosition(5000); }},
        {"end trimmed past the end of its file", [](const auto& clip) { return clip->rightTrimTime(1000); }},
        {"start trimmed by nothing", [](const auto& clip) { return clip->leftTrimTime(0); }},
        {"delete with nothing focused",
         [](const auto&) {
             // The loop focuses the clip for every case, so this one has to clear the focus before
             // it can delete nothing.
             timeline().resetAllFocusClips();
             return timeline().deleteFocusClips();
         }},
        {"paste with nothing copied", [](const auto&) { return timeline().addCopiedOrCutedClipsAtPosition(0); }},
    };
    for (const Case& c : cases) {
        // Starts each case from a fresh timeline, so clips placed for the case before do not share
        // the track with the new one.
        timeline().initService();
        const auto music = place(ClipType::Music, 4000, 1000);
        focusOnly({music});
        undoManager().removeAllActions();
        const SavedProject before(timeline());
        // Created after the setup, so that only notices caused by the edit itself are counted.
        const EditedMarks edited;
        EXPECT_FALSE(c.edit(music)) << c.name;
        EXPECT_FALSE(undoManager().canUndo()) << c.name;
        EXPECT_EQ(edited.count(), 0) << c.name;
        EXPECT_TRUE(sameProject(before, SavedProject(timeline()))) << c.name;
    }
}
