// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditFixture.h"

#include "engine/program/EngineLimits.h"

#include <ostream>
#include <vector>

namespace {

// The lengths of the main track's clips in list order.
std::vector<int64_t> mainTrackLengths()
{
    std::vector<int64_t> lengths;
    for (const std::shared_ptr<CommonClip>& clip :
         CommonTimeline::defaultCommonTimeline().allClipByTrackType({TrackType::Video, 0}))
        lengths.push_back(clip->duration());
    return lengths;
}

// Main-track clips of the given lengths; the focused ones are dragged by `offset`.
struct MainMoveCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold just
    // letters, digits or underscores.
    const char* name;
    std::vector<int64_t> lengths;
    // Indexes into `lengths`, which is also the order the clips are placed in.
    std::vector<int> focused;
    int64_t offset;
    std::vector<int64_t> lengthsAfter;
    const char* spansAfter;

    // googletest finds this by argument lookup and prints the case's name in a failure instead of
    // the struct's raw bytes.
    friend void PrintTo(const MainMoveCase& c, std::ostream* out) { *out << c.name; }
};

class MainTrackMove : public EditFixture, public ::testing::WithParamInterface<MainMoveCase> {};

// Clips of one track dragged by a time offset, by the track's insert or overwrite rule.
struct TrackMoveCase {
    const char* name;
    ClipType clipType;
    std::vector<std::pair<int64_t, int64_t>> clips;  // start, length
    // Index into `clips` of the one clip that is dragged.
    int focused;
    int64_t offset;
    const char* spansAfter;

    friend void PrintTo(const TrackMoveCase& c, std::ostream* out) { *out << c.name; }
};

class TrackMove : public EditFixture, public ::testing::WithParamInterface<TrackMoveCase> {};

}  // namespace

// Builds the track from the case, drags the focused clips by the main track's own offset, then
// checks order, spans, undo and redo.
TEST_P(MainTrackMove, PutsTheBlockInAsAWhole)
{
    const MainMoveCase& c = GetParam();
    ClipList clips;
    // The start lies far beyond the lengths used here, so each clip is appended and the track's
    // order is the order of `lengths`.
    for (const int64_t length : c.lengths)
        clips.append(place(ClipType::Video, length, 1'000'000));
    timeline().resetAllFocusClips();
    for (const int index : c.focused)
        clips[index]->setFocus(true);
    // Saved once the focus is set, so an undo is compared with the exact state the drag starts
    // from.
    const SavedProject before(timeline());

    // The second argument is the main track's offset; clips on the other tracks follow the first,
    // which stays 0 here.
    EXPECT_TRUE(drag(0, c.offset));
    EXPECT_EQ(mainTrackLengths(), c.lengthsAfter);
    EXPECT_EQ(spans(TrackType::Video), c.spansAfter);
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

// The drop time is the first dragged clip's old start plus the offset, read against the remaining
// clips packed from 0. In DropInsideAClipSplitsIt the 10000 clip then covers 0-10000, and the drop
// at 0 + 4000 cuts it into 4000 and 6000 around the 2000 clip. In BeforeTheStartGoesFirst, 2000 -
// 5000 is negative and counts as the front.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainTrackMove,
    ::testing::Values(
        // Two clips apart are parked as one block from where the first was.
        MainMoveCase{"ZeroOffsetPacksApartClips",
                     {3000, 7000, 3000},
                     {0, 2},
                     0,
                     {3000, 3000, 7000},
                     "0-3000 3000-6000 6000-13000"},
        MainMoveCase{
            "ZeroOffsetPutsAClipBack", {3000, 4000, 5000}, {1}, 0, {3000, 4000, 5000}, "0-3000 3000-7000 7000-12000"},
        MainMoveCase{
            "DropInsideAClipSplitsIt", {2000, 10000}, {0}, 4000, {4000, 2000, 6000}, "0-4000 4000-6000 6000-12000"},
        MainMoveCase{"DropOnAClipStartGoesBeforeIt",
                     {2000, 3000, 4000},
                     {0},
                     3000,
                     {3000, 2000, 4000},
                     "0-3000 3000-5000 5000-9000"},
        MainMoveCase{"BeyondTheEndAppends", {2000, 3000}, {0}, 50'000, {3000, 2000}, "0-3000 3000-5000"},
        MainMoveCase{"BeforeTheStartGoesFirst", {2000, 3000}, {1}, -5000, {3000, 2000}, "0-3000 3000-5000"}),
    [](const ::testing::TestParamInfo<MainMoveCase>& info) { return info.param.name; });

// Audio and Record clips insert, pushing later clips on; Title and Effect clips overwrite what
// they land on. Unlike the main track, these tracks keep their gaps, so every clip is placed at
// its own start.
TEST_P(TrackMove, FollowsTheTracksRule)
{
    const TrackMoveCase& c = GetParam();
    ClipList clips;
    for (const auto& [start, length] : c.clips)
        clips.append(place(c.clipType, length, start));
    focusOnly({clips[c.focused]});
    const SavedProject before(timeline());

    EXPECT_TRUE(drag(c.offset, 0));
    EXPECT_EQ(spans(*trackFor(c.clipType)), c.spansAfter);
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

// In InsertPushesTheClipsItReaches the first clip lands on 1500-2500, so the clip at 2000 moves to
// 2500 and the next to 3500, while 0-1500 stays empty. In OverwriteSplitsAroundIt the title lands
// on 4000-6000 and replaces that part of the long one, whose tail stays at 6000-10000. In
// OverwriteCutsAClipBack the drop at 3000 reaches past the old end at 4000, so no tail is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackMove,
    ::testing::Values(
        TrackMoveCase{"ZeroOffsetPutsItBack",
                      ClipType::Music,
                      {{0, 1000}, {1000, 1000}, {2000, 1000}},
                      1,
                      0,
                      "0-1000 1000-2000 2000-3000"},
        // Inserted at 500: the clip there is split and its second piece moves after the new one.
        TrackMoveCase{"InsertSplitsTheClipUnderIt",
                      ClipType::Audio,
                      {{0, 1000}, {5000, 1000}},
                      1,
                      -4500,
                      "0-500 500-1500 1500-2000"},
        TrackMoveCase{"InsertPushesTheClipsItReaches",
                      ClipType::Record,
                      {{0, 1000}, {2000, 1000}, {3000, 1000}},
                      0,
                      1500,
                      "1500-2500 2500-3500 3500-4500"},
        TrackMoveCase{"OverwriteSplitsAroundIt",
                      ClipType::Title,
                      {{0, 10'000}, {12'000, 2000}},
                      1,
                      -8000,
                      "0-4000 4000-6000 6000-10000"},
        TrackMoveCase{
            "OverwriteCutsAClipBack", ClipType::Effect, {{0, 4000}, {6000, 2000}}, 1, -3000, "0-3000 3000-5000"}),
    [](const ::testing::TestParamInfo<TrackMoveCase>& info) { return info.param.name; });

// Drags one clip of each of five track types by nothing; the second video and music clips stay
// unfocused, as neighbours that must not be split or pushed.
TEST_F(EditFixture, AZeroDragPutsEveryClipBackWhereItWas)
{
    const auto first = place(ClipType::Video, 3000);
    place(ClipType::Video, 4000, 3000);
    const auto pip = placeOnPIP(0, ClipType::PIPImage, 2000, 1000);
    const auto title = place(ClipType::Title, 1500, 500);
    const auto music = place(ClipType::Music, 2500, 4000);
    place(ClipType::Music, 1000, 7000);
    const auto effect = place(ClipType::Effect, 1000, 2000);
    focusOnly({first, pip, title, music, effect});
    const SavedProject before(timeline());

    EXPECT_TRUE(drag(0, 0));
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    expectConsistent();
    // Compared by pointer: the clip objects that were placed must be back in their tracks, not
    // copies of them.
    for (const auto& clip : {first, pip, title, music, effect})
        EXPECT_TRUE(trackFor(clip->clipType())->containsClip(clip.get())) << toStored(clip->clipType());
    // Once the drop is over the track must hold no list of clips still to be moved, not even an
    // empty one.
    EXPECT_EQ(track(TrackType::Music)->getNeedMovedClips(), std::nullopt);
}

TEST_F(EditFixture, ADragOneTrackUpMovesPictureInPictureClipsToTheNextTrack)
{
    const auto lower = placeOnPIP(0, ClipType::PIPImage, 2000, 0);
    const auto upper = placeOnPIP(1, ClipType::PIPVideo, 3000, 0);
    // Two tracks with a clip each and the empty one kept after them.
    ASSERT_EQ(timeline().PIPTrackCount(), 3);
    // Held by pointer because its index changes: it is track 1 now and becomes track 0 once the
    // lower track is dropped.
    const std::shared_ptr<CommonTrack> target = track(TrackType::PIP, 1);
    focusOnly({lower});
    const SavedProject before(timeline());

    // The third argument counts tracks, the first is time: `lower` goes from track 0 at 0 to track
    // 1 at 1000.
    EXPECT_TRUE(drag(1000, 0, 1));
    // The clip under 1000 is split; its second piece moves after the dropped clip. The track
    // the clip left is dropped by the upkeep.
    ASSERT_EQ(timeline().PIPTrackCount(), 2);
    EXPECT_EQ(track(TrackType::PIP, 0), target);
    // `upper` is cut at 1000, the dropped clip takes 1000-3000, and the 2000 ms left of `upper`
    // follow from 3000.
    EXPECT_EQ(spans(TrackType::PIP, 0), "0-1000 1000-3000 3000-5000");
    EXPECT_TRUE(target->containsClip(lower.get()));
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

// One clip without a target refuses the whole drag: `upper` could go from track 1 to 0, but
// `lower` would need track -1, so both must return to their own tracks and times.
TEST_F(EditFixture, ADragToAPictureInPictureTrackThatDoesNotExistPutsTheClipsBack)
{
    const auto lower = placeOnPIP(0, ClipType::PIPImage, 2000, 0);
    const auto upper = placeOnPIP(1, ClipType::PIPImage, 3000, 500);
    focusOnly({lower, upper});
    const SavedProject before(timeline());

    EXPECT_FALSE(drag(1000, 0, -1));
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    expectConsistent();
    EXPECT_TRUE(track(TrackType::PIP, 0)->containsClip(lower.get()));
    EXPECT_TRUE(track(TrackType::PIP, 1)->containsClip(upper.get()));
}

TEST_F(EditFixture, ADragTheEngineCannotTakePutsEveryClipBack)
{
    const auto main = place(ClipType::Video, 3000);
    place(ClipType::Video, 2000, 3000);
    const auto pip = placeOnPIP(0, ClipType::PIPImage, 1000, 0);
    // With the drag below, this clip would start at 500 + kMaxTime - 200, which is 300 past the
    // limit, while the picture-in-picture clip from 0 still starts 200 before it.
    const auto title = place(ClipType::Title, 1000, 500);
    focusOnly({main, pip, title});
    const SavedProject before(timeline());

    // The title would start beyond the longest time the engine takes; the main-track and
    // picture-in-picture clips were placed before it.
    EXPECT_FALSE(drag(engine::kMaxTime - 200, 0));
    expectConsistent();
    EXPECT_EQ(spans(TrackType::PIP, 0), "0-1000");
    EXPECT_EQ(spans(TrackType::Title), "500-1500");
    EXPECT_EQ(mainTrackLengths(), (std::vector<int64_t>{3000, 2000}));
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    // An undo after the refused drag must change nothing, so the partial placements and their
    // reversal may not stay behind as a step that alters the project.
    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    expectConsistent();
}

TEST_F(EditFixture, DeletingOnlyATransitionKeepsTheClip)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    const auto second = place(ClipType::Video, 4000, 4000);
    // The transition overlaps the two clips, so the second one now starts at 3000 instead of 4000.
    giveTransition(*first, 1000);
    // Clears the steps of the setup, so the undo below takes back the deletion and not the making
    // of the transition.
    undoManager().removeAllActions();
    // Selects the transition of the clip at index 0 and leaves the clip itself unselected, which
    // is why the deletion must spare it.
    timeline().setTransFocusOfIndexClip(0);
    const SavedProject before(timeline());

    asOneAction([] { timeline().deleteFocusClips(); });
    EXPECT_FALSE(first->hasTransition());
    EXPECT_FALSE(first->transFocus());
    // Without the overlap the second clip moves back from 3000 to 4000.
    EXPECT_EQ(spans(TrackType::Video), "0-4000 4000-8000");
    expectConsistent();
    const SavedProject after(timeline());
    undoManager().undo();
    EXPECT_EQ(first->transitionDuration(), 1000);
    EXPECT_EQ(second->position(), 3000);
    // Returns to the state after the deletion, which expectUndoAndRedo starts from in these tests.
    undoManager().redo();
    expectUndoAndRedo(before, after);
}

TEST_F(EditFixture, DeletingAClipWithItsTransitionSelectedRemovesItOnce)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    place(ClipType::Video, 3000, 4000);
    giveTransition(*first, 1000);
    focusOnly({first});
    // Now the same clip is selected twice, by itself and through its transition, and the deletion
    // must cope with meeting it both ways.
    first->setTransFocus(true);
    const SavedProject before(timeline());

    asOneAction([] { timeline().deleteFocusClips(); });
    // The second clip closes the gap and starts at 0 with its full 3000 ms.
    EXPECT_EQ(spans(TrackType::Video), "0-3000");
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

TEST_F(EditFixture, DeletingTheOnlyClipOfAPictureInPictureTrackDropsTheTrack)
{
    const auto lower = placeOnPIP(0, ClipType::PIPImage, 2000, 0);
    placeOnPIP(1, ClipType::PIPImage, 2000, 0);
    const std::shared_ptr<CommonTrack> kept = track(TrackType::PIP, 1);
    focusOnly({lower});
    const SavedProject before(timeline());

    asOneAction([] { timeline().deleteFocusClips(); });
    // The track that still has a clip, moved down to index 0, and the empty one after it.
    ASSERT_EQ(timeline().PIPTrackCount(), 2);
    EXPECT_EQ(track(TrackType::PIP, 0), kept);
    EXPECT_TRUE(track(TrackType::PIP, 1)->getAllClips().isEmpty());
    expectConsistent();
    // The undo has to bring back the dropped track as well as its clip.
    expectUndoAndRedo(before, SavedProject(timeline()));
}

TEST_F(EditFixture, ClipsDraggedOutOfTheTimelineAreDeleted)
{
    const auto main = place(ClipType::Video, 3000);
    place(ClipType::Video, 2000, 3000);
    const auto pip = placeOnPIP(0, ClipType::PIPImage, 2000, 0);
    focusOnly({main, pip});
    const SavedProject before(timeline());

    // Both calls go into one action, so a single undo restores clips that were first taken off
    // their tracks and then deleted.
    asOneAction([] {
        timeline().removeFocusClipsFromTimeline();
        timeline().deleteFocusClips();
    });
    EXPECT_EQ(spans(TrackType::Video), "0-2000");
    // With no picture-in-picture clip left, one empty track remains.
    EXPECT_EQ(timeline().PIPTrackCount(), 1);
    EXPECT_EQ(track(TrackType::Video)->getNeedMovedClips(), std::nullopt);
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

// With nothing focused a drag counts as done and returns true, whether it asks for a time offset
// or another track; false is for drags that are refused.
TEST_F(EditFixture, ADragOfNothingChangesNothing)
{
    place(ClipType::Video, 3000);
    place(ClipType::Music, 1000, 500);
    timeline().resetAllFocusClips();
    const SavedProject before(timeline());
    EXPECT_TRUE(drag(2000, 2000));
    EXPECT_TRUE(drag(2000, 0, 1));
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}
