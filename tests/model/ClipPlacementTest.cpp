#include "EditFixture.h"

#include "model/ClipPlacement.h"

#include <vector>

namespace {

// Clips of one type placed one after the other by the track's rule.
struct PlacementCase {
    const char* name;
    int clipType;
    std::vector<std::pair<int64_t, int64_t>> before;  // start, length (placed plainly)
    int64_t position;
    int64_t length;
    const char* spansAfter;
};

class Placement : public EditFixture, public ::testing::WithParamInterface<PlacementCase> {};

}  // namespace

TEST_P(Placement, FollowsTheTracksRule)
{
    const PlacementCase& c = GetParam();
    for (const auto& [start, length] : c.before)
        place(c.clipType, length, start);
    const SavedProject before(timeline());

    asOneAction([&] { EXPECT_TRUE(ClipPlacement::addClip(makeClip(c.clipType, c.length), trackFor(c.clipType), c.position)); });
    EXPECT_EQ(spans(*trackFor(c.clipType)), c.spansAfter);
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"EmptyMainTrackStartsAtZero", ClipTypeVideo, {}, 5000, 2000, "0-2000"},
        PlacementCase{"BeyondTheMainTrackGoesToItsEnd", ClipTypeVideo, {{0, 8000}}, 1'000'000, 2000, "0-8000 8000-10000"},
        PlacementCase{"InsideAMainTrackClipSplitsIt", ClipTypeImage, {{0, 4000}, {4000, 4000}}, 2000, 2000, "0-2000 2000-4000 4000-6000 6000-10000"},
        PlacementCase{"AudioSplitsAndPushes", ClipTypeAudio, {{0, 1000}, {5000, 1000}}, 500, 2000, "0-500 500-2500 2500-3000 7000-8000"},
        PlacementCase{"AudioOutOfReachStays", ClipTypeAudio, {{5000, 1000}}, 1000, 2000, "1000-3000 5000-6000"},
        PlacementCase{"AudioJustReachedStays", ClipTypeMusic, {{5000, 1000}}, 3000, 2000, "3000-5000 5000-6000"},
        PlacementCase{"TitleSplitAround", ClipTypeTitle, {{0, 10'000}}, 4000, 2000, "0-4000 4000-6000 6000-10000"},
        PlacementCase{"TitleEndingTogetherIsCutBack", ClipTypeTitle, {{0, 6000}}, 4000, 2000, "0-4000 4000-6000"},
        PlacementCase{"EffectInsideGoes", ClipTypeEffect, {{2000, 2000}}, 1000, 4000, "1000-5000"},
        PlacementCase{"EffectEndCutBack", ClipTypeEffect, {{0, 3000}}, 2000, 2000, "0-2000 2000-4000"},
        PlacementCase{"EffectStartCutBack", ClipTypeEffect, {{3000, 3000}}, 2000, 2000, "2000-4000 4000-6000"}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(EditFixture, ASplitAtAClipsEdgeDoesNothing)
{
    const auto clip = place(ClipTypeAudio, 2000, 1000);
    EXPECT_FALSE(ClipPlacement::spliteClip(clip, track(TrackTypeAudio), 1000, true));
    EXPECT_FALSE(ClipPlacement::spliteClip(clip, track(TrackTypeAudio), 3000, true));
    EXPECT_FALSE(ClipPlacement::spliteClip(clip, track(TrackTypeMusic), 2000, true));
    EXPECT_EQ(spans(TrackTypeAudio), "1000-3000");
}

TEST_F(EditFixture, SplittingAMainTrackClipHandsItsTransitionToTheSecondPiece)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 4000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 6000, 4000));
    const auto third = place(ClipTypeVideo, 4000, 10'000);
    giveTransition(*first, 1000);
    giveTransition(*second, 1500);
    const SavedProject before(timeline());

    // 1000 into the second clip: both transitions are limited to half of the first piece.
    asOneAction([&] { EXPECT_TRUE(ClipPlacement::spliteClip(second, track(TrackTypeVideo), second->position() + 1000, true)); });
    const ClipList clips = track(TrackTypeVideo)->getAllClips();
    ASSERT_EQ(clips.size(), 4);
    const auto rest = std::static_pointer_cast<VideoClip>(clips[2]);
    EXPECT_EQ(first->transitionDuration(), 500);
    EXPECT_FALSE(second->hasTransition());
    EXPECT_EQ(rest->transitionDuration(), 500);
    EXPECT_EQ(second->duration(), 1000);
    EXPECT_EQ(rest->duration(), 5000);
    EXPECT_EQ(rest->clipStartTime(), 1000);
    EXPECT_TRUE(second->focus());
    EXPECT_TRUE(rest->focus());
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}
