// SPDX-License-Identifier: GPL-3.0-or-later
// Inserting and splitting clips: CommonTimeline::addClip by each track's rule, spliteClip,
// splitClipDidntSortPosition and the Split command.

#include "EditFixture.h"

#include "engine/program/EngineLimits.h"

#include <ostream>
#include <vector>

namespace {

// Clips of one type placed plainly, then one more placed by the track's rule.
struct PlacementCase {
    const char* name;
    int clipType;
    std::vector<std::pair<int64_t, int64_t>> before;  // start, length
    int64_t position;
    int64_t length;
    const char* spansAfter;
    bool recordMerge = false;

    friend void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }
};

class Placement : public EditFixture, public ::testing::WithParamInterface<PlacementCase> {};

// A sound clip, or a video clip with its sound, split in the middle.
class SoundSplit : public EditFixture, public ::testing::WithParamInterface<int> {};

int fadeIn(const CommonClip& clip)
{
    if (const auto* video = dynamic_cast<const VideoClip*>(&clip))
        return video->getFadeIn();
    return dynamic_cast<const AudioClip&>(clip).getFadeIn();
}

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
    timeline().autoAdjustPIPTracks();
    undoManager().removeAllActions();
    const SavedProject before(timeline());
    const std::shared_ptr<CommonClip> clip = makeClip(c.clipType, c.length);

    asOneAction([&] {
        timeline().setRecordClipMerge(c.recordMerge);
        EXPECT_TRUE(timeline().addClip(clip, trackFor(c.clipType), c.position));
    });
    EXPECT_EQ(spans(*trackFor(c.clipType)), c.spansAfter);
    EXPECT_FALSE(timeline().isRecordClipMerge());
    EXPECT_EQ(timeline().focusClips(), ClipList{clip});  // the new clip, and nothing else
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"EmptyMainTrackStartsAtZero", ClipTypeVideo, {}, 5000, 2000, "0-2000"},
        PlacementCase{
            "BeyondTheMainTrackGoesToItsEnd", ClipTypeVideo, {{0, 8000}}, 1'000'000, 2000, "0-8000 8000-10000"},
        PlacementCase{"InsideAMainTrackClipGoesBetweenItsPieces",
                      ClipTypeImage,
                      {{0, 4000}, {4000, 4000}},
                      2000,
                      2000,
                      "0-2000 2000-4000 4000-6000 6000-10000"},
        PlacementCase{"AudioSplitsAndPushes",
                      ClipTypeAudio,
                      {{0, 1000}, {5000, 1000}},
                      500,
                      2000,
                      "0-500 500-2500 2500-3000 7000-8000"},
        PlacementCase{"AudioOutOfReachStays", ClipTypeAudio, {{5000, 1000}}, 1000, 2000, "1000-3000 5000-6000"},
        PlacementCase{"MusicJustReachedStays", ClipTypeMusic, {{5000, 1000}}, 3000, 2000, "3000-5000 5000-6000"},
        PlacementCase{
            "PictureInPictureInserts", ClipTypePIPImage, {{1000, 2000}}, 2000, 1000, "1000-2000 2000-3000 3000-4000"},
        PlacementCase{"RecordInserts", ClipTypeRecord, {{0, 4000}}, 1000, 1000, "0-1000 1000-2000 2000-5000"},
        PlacementCase{
            "RecordMergeOverwrites", ClipTypeRecord, {{0, 4000}}, 1000, 1000, "0-1000 1000-2000 2000-4000", true},
        PlacementCase{"TitleSplitAround", ClipTypeTitle, {{0, 10'000}}, 4000, 2000, "0-4000 4000-6000 6000-10000"},
        PlacementCase{"TitleEndingTogetherIsCutBack", ClipTypeTitle, {{0, 6000}}, 4000, 2000, "0-4000 4000-6000"},
        PlacementCase{"TitleEndingAtTheStartStays", ClipTypeTitle, {{0, 4000}}, 4000, 2000, "0-4000 4000-6000"},
        PlacementCase{"EffectInsideGoes", ClipTypeEffect, {{2000, 2000}}, 1000, 4000, "1000-5000"},
        PlacementCase{"EffectEndCutBack", ClipTypeEffect, {{0, 3000}}, 2000, 2000, "0-2000 2000-4000"},
        PlacementCase{"EffectStartCutBack", ClipTypeEffect, {{3000, 3000}}, 2000, 2000, "2000-4000 4000-6000"}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(EditFixture, APlacementTheEngineRefusesLeavesTheProjectAsItWas)
{
    // The pushed second piece would start beyond the longest time the engine takes.
    place(ClipTypeAudio, 2000, engine::kMaxTime - 1000);
    const auto placed = place(ClipTypeAudio, 1000, 0);
    undoManager().removeAllActions();
    focusOnly({placed});
    const SavedProject before(timeline());

    timeline().setRecordClipMerge(true);
    EXPECT_FALSE(timeline().addClip(makeClip(ClipTypeAudio, 2000), track(TrackTypeAudio), engine::kMaxTime - 500));
    EXPECT_FALSE(timeline().addClip(placed, track(TrackTypeAudio), 5000));                   // already on the track
    EXPECT_FALSE(timeline().addClip(makeClip(ClipTypePIPImage, 1000), TrackTypePIP, 5, 0));  // no such track
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_FALSE(timeline().isRecordClipMerge());
    EXPECT_EQ(timeline().focusClips(), ClipList{placed});
    expectConsistent();
}

TEST_F(EditFixture, TheRecordMergeFlagServesOnlyTheNextPlacement)
{
    place(ClipTypeRecord, 4000, 0);
    timeline().setRecordClipMerge(true);
    EXPECT_TRUE(timeline().addClip(makeClip(ClipTypeAudio, 1000), TrackTypeAudio, 0, 0));
    EXPECT_TRUE(timeline().addClip(makeClip(ClipTypeRecord, 1000), TrackTypeRecord, 0, 1000));
    EXPECT_EQ(spans(TrackTypeRecord), "0-1000 1000-2000 2000-5000");  // inserted
}

TEST_F(EditFixture, ASplitAtAClipsEdgeDoesNothing)
{
    const auto clip = place(ClipTypeAudio, 2000, 1000);
    undoManager().removeAllActions();
    EXPECT_FALSE(timeline().spliteClip(clip, track(TrackTypeAudio), 1000, true));
    EXPECT_FALSE(timeline().spliteClip(clip, track(TrackTypeAudio), 3000, true));
    EXPECT_FALSE(timeline().spliteClip(clip, track(TrackTypeMusic), 2000, true));  // not on that track
    EXPECT_EQ(spans(TrackTypeAudio), "1000-3000");
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_P(SoundSplit, KeepsTheSourceAndDropsTheFadesAtTheCut)
{
    const int clipType = GetParam();
    const auto clip = place(clipType, 4000, 0);
    const auto sound = clipType == ClipTypeVideo ? std::static_pointer_cast<VideoClip>(clip)->audioClip()
                                                 : std::static_pointer_cast<AudioClip>(clip);
    sound->setFadeIn(1000);
    sound->setFadeOut(1500);
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    asOneAction([&] { EXPECT_TRUE(timeline().spliteClip(clip, trackFor(clipType), 2500, true)); });
    const ClipList pieces = trackFor(clipType)->getAllClips();
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(spans(*trackFor(clipType)), "0-2500 2500-4000");
    EXPECT_EQ(pieces[0]->clipTimes(), (ClipTimes{0, 2500, 0}));
    EXPECT_EQ(pieces[1]->clipTimes(), (ClipTimes{2500, 4000, 2500}));
    EXPECT_EQ(fadeIn(*pieces[0]), 1000);
    EXPECT_EQ(fadeOut(*pieces[0]), 0);
    EXPECT_EQ(fadeIn(*pieces[1]), 0);
    EXPECT_EQ(fadeOut(*pieces[1]), 1500);
    EXPECT_EQ(timeline().focusClips(), pieces);
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

INSTANTIATE_TEST_SUITE_P(Clips, SoundSplit, ::testing::Values(ClipTypeAudio, ClipTypeVideo),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ClipTypeAudio ? "Sound" : "VideoWithSound";
                         });

TEST_F(EditFixture, SplittingAMainTrackClipHandsItsTransitionToTheSecondPiece)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 4000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 6000, 4000));
    place(ClipTypeVideo, 4000, 10'000);
    giveTransition(*first, 1000);
    giveTransition(*second, 1500);
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    // 1000 into the second clip: both transitions are limited to half of the first piece.
    asOneAction(
        [&] { EXPECT_TRUE(timeline().spliteClip(second, track(TrackTypeVideo), second->position() + 1000, true)); });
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

TEST_F(EditFixture, OpeningAGapSplitsAndMovesWithPlainPositions)
{
    const auto first = place(ClipTypeVideo, 4000);
    const auto second = place(ClipTypeVideo, 2000, 4000);
    EXPECT_FALSE(timeline().splitClipDidntSortPosition(nullptr, track(TrackTypeVideo), 1000, 3000));
    EXPECT_EQ(spans(TrackTypeVideo), "0-4000 4000-6000");

    EXPECT_TRUE(timeline().splitClipDidntSortPosition(first, track(TrackTypeVideo), 1000, 3000));
    EXPECT_EQ(spans(TrackTypeVideo), "0-1000 4000-7000 7000-9000");  // the next layout closes the gap
    EXPECT_FALSE(first->focus());
    EXPECT_FALSE(timeline().splitClipDidntSortPosition(second, track(TrackTypeVideo), 7000, 500));
    EXPECT_EQ(spans(TrackTypeVideo), "0-1000 4000-7000 7500-9500");
}

TEST_F(EditFixture, TheSplitCommandCutsEveryFocusedClipUnderTheTime)
{
    const auto picture = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 4000));
    place(ClipTypeVideo, 3000, 4000);
    giveTransition(*picture, 1000);
    const auto title = place(ClipTypeTitle, 2000, 1000);
    const auto endsThere = place(ClipTypeAudio, 2000, 0);
    const auto music = place(ClipTypeMusic, 4000, 500);
    place(ClipTypeEffect, 4000, 0);  // not focused
    focusOnly({title, endsThere, music});
    picture->setTransFocus(true);  // only the transition: the clip is split all the same
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    asOneAction([&] { EXPECT_TRUE(timeline().splitFocusClipsAtPosition(2000)); });
    EXPECT_EQ(spans(TrackTypeVideo), "0-2000 2000-4000 3000-6000");  // the transition went along
    EXPECT_EQ(spans(TrackTypeTitle), "1000-2000 2000-3000");
    EXPECT_EQ(spans(TrackTypeAudio), "0-2000");
    EXPECT_EQ(spans(TrackTypeMusic), "500-2000 2000-4500");
    EXPECT_EQ(spans(TrackTypeEffect), "0-4000");
    EXPECT_EQ(timeline().focusClips(), track(TrackTypeMusic)->getAllClips());  // the last clip split
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}
