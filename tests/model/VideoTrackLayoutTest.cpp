// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "engine/program/Program.h"
#include "platform/NotificationCenter.h"
#include "model/core/GlobalKeys.h"

#include <functional>
#include <ostream>
#include <vector>

namespace {

// Main-track clips of given lengths with transitions of given lengths (0: none), laid out once.
struct LayoutCase {
    const char* name;
    // The four lists run in parallel, one entry per clip. The test indexes them by clip without
    // checking sizes, so a new case must fill them all to the same length.
    std::vector<int64_t> lengths;
    std::vector<int64_t> transitions;
    std::vector<int64_t> positions;         // after the layout
    std::vector<int64_t> transitionsAfter;  // after the layout (-1: none)

    // GoogleTest finds this friend by the type of its argument and prints the case by name in
    // failures; without it the output would be the raw bytes of the struct.
    friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

class Layout : public TimelineFixture, public ::testing::WithParamInterface<LayoutCase> {};

}  // namespace

TEST_P(Layout, ClampsTransitionsThenPlacesTheClipsEndToEnd)
{
    const LayoutCase& c = GetParam();
    std::vector<std::shared_ptr<VideoClip>> clips;
    for (size_t i = 0; i < c.lengths.size(); ++i) {
        clips.push_back(videoClip(c.lengths[i]));
        // The clips go in at one far position, so the positions checked later can only come from
        // the layout, while the order of adding is the order expected on the track.
        ASSERT_TRUE(track(TrackType::Video)->addClip(clips.back(), 1'000'000));
        // The transition is attached as an engine clip of the asked length instead of through the
        // length setter, so the layout itself has to do the cutting.
        if (c.transitions[i] > 0)
            clips.back()->setTransitionClip(engineClip(NLE_CLIP_TRANSITION, c.transitions[i]).get());
    }
    timeline().sortVideoTrackClips();
    for (size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(clips[i]->position(), c.positions[i]) << i;
        // -1 keeps "no transition" apart from a transition of length 0, which the ShortLastClip
        // case expects to remain.
        EXPECT_EQ(clips[i]->hasTransition() ? clips[i]->transitionDuration() : -1, c.transitionsAfter[i]) << i;
    }
    expectConsistent();

    const auto* program = dynamic_cast<engine::Program*>(timeline().program());
    // Read after the first layout, which may raise it itself. The second layout must not write
    // anything to the engine, not even values equal to those already there.
    const uint64_t revision = program->revision();
    timeline().sortVideoTrackClips();  // a fixed point: nothing moves, not even the revision
    for (size_t i = 0; i < clips.size(); ++i)
        EXPECT_EQ(clips[i]->position(), c.positions[i]) << i;
    EXPECT_EQ(program->revision(), revision);
}

// A clip starts where the one before it ends, less that one's transition. In ThreeClips no length
// passes half of 4000, so the second starts at 4000 - 1000 = 3000 and the third at 3000 + 4000 -
// 800 = 6200. In OddHalf 1000 is cut to 1500 / 2 = 750, which gives 1500 - 750 = 750.
INSTANTIATE_TEST_SUITE_P(Examples, Layout,
                         ::testing::Values(
                             // A's transition is cut to half of B (1500) before B is placed, so B starts at 3500.
                             LayoutCase{"TwoClips", {5000, 3000}, {2000, 0}, {0, 3500}, {1500, -1}},
                             // A last clip of 60 ms keeps its transition, at length 0.
                             LayoutCase{"ShortLastClip", {2000, 60}, {0, 1000}, {0, 2000}, {-1, 0}},
                             // A transition of exactly 40 ms that fits stays.
                             LayoutCase{"FortyStays", {2000, 2000}, {40, 0}, {0, 1960}, {40, -1}},
                             // The clamp keeps odd values.
                             LayoutCase{"OddHalf", {1500, 3000}, {1000, 0}, {0, 750}, {750, -1}},
                             LayoutCase{
                                 "ThreeClips", {4000, 4000, 4000}, {1000, 800, 0}, {0, 3000, 6200}, {1000, 800, -1}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

namespace {

// A change made behind the layout's back after three main-track clips were laid out, and
// the model positions the next layout gives.
struct ChangeCase {
    const char* name;
    // Runs between two layouts and gets the clips in track order, so a case can disturb the model,
    // the engine's picture or the engine's sound.
    std::function<void(const std::vector<std::shared_ptr<VideoClip>>&)> change;
    std::vector<int64_t> positions;

    friend void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
};

class LayoutAfterChange : public TimelineFixture, public ::testing::WithParamInterface<ChangeCase> {};

// Goes through the default timeline because the change lambdas are made outside a fixture object
// and cannot call its track().
ITrack* mainEngineTrack()
{
    return CommonTimeline::defaultCommonTimeline().CommonTrackByType({TrackType::Video, 0})->trackPointerValue();
}

// The linked sounds lie on an engine track of their own, reached through the same model track as
// the pictures.
ITrack* soundEngineTrack()
{
    return CommonTimeline::defaultCommonTimeline().CommonTrackByType({TrackType::Video, 0})->audioITrack();
}

}  // namespace

// The layout skips a main track, or its clips before the first change, as it left them;
// whatever changed since, in the model or straight in the engine, is laid out all the same.
TEST_P(LayoutAfterChange, IsLaidOutAllTheSame)
{
    const ChangeCase& c = GetParam();
    std::vector<std::shared_ptr<VideoClip>> clips;
    // The same lengths as the ThreeClips case, so the first layout must give 0, 3000 and 6200.
    for (const int64_t transition : {1000, 800, 0}) {
        clips.push_back(videoClip(4000));
        ASSERT_TRUE(track(TrackType::Video)->addClip(clips.back(), 1'000'000));
        if (transition > 0)
            clips.back()->setTransitionClip(engineClip(NLE_CLIP_TRANSITION, transition).get());
    }
    timeline().sortVideoTrackClips();
    // Stops the test if the starting layout is wrong; otherwise the change would be made on a
    // track that was never laid out and prove nothing about skipping.
    ASSERT_EQ(clips[2]->position(), 6200);

    c.change(clips);
    timeline().sortVideoTrackClips();
    for (size_t i = 0; i < clips.size(); ++i) {
        const std::shared_ptr<VideoClip>& clip = clips[i];
        const std::shared_ptr<AudioClip> sound = clip->audioClip();
        // The position is checked in three places: the model, the engine's picture track and its
        // sound track. A layout that trusted one of them could leave another out of step.
        EXPECT_EQ(clip->position(), c.positions[i]) << i;
        EXPECT_EQ(enginePosition(mainEngineTrack(), clip->clipPointerValue()), c.positions[i]) << i;
        EXPECT_EQ(enginePosition(soundEngineTrack(), sound->clipPointerValue()), c.positions[i]) << i;
        // The sound must also show the same part of the source as its picture. This is what
        // catches SoundTrimmedInTheEngine, whose positions never change.
        EXPECT_EQ(sound->clipStartTime(), clip->clipStartTime()) << i;
        EXPECT_EQ(sound->clipEndTime(), clip->clipEndTime()) << i;
        // A transition ends where its clip ends. For the first clip, left unchanged, that is 0 +
        // 4000 - 1000 = 3000, which is also where the second clip starts.
        if (IClip* transition = clip->getTransitionClip()) {
            EXPECT_EQ(enginePosition(mainEngineTrack(), transition),
                      clip->position() + clip->duration() - clip->transitionDuration())
                << i;
        }
    }
    expectConsistent();
}

// Two cases change a length and so the result: a first clip of 3000 gives 3000 - 1000 = 2000 and
// then 2000 + 4000 - 800 = 5200; a second transition of 400 gives 3000 + 4000 - 400 = 6600. The
// others move or trim something the layout must put back, so they expect the starting positions.
INSTANTIATE_TEST_SUITE_P(
    Examples, LayoutAfterChange,
    ::testing::Values(
        ChangeCase{"NothingChanged", [](const auto&) {}, {0, 3000, 6200}},
        // The first clip 1000 ms shorter in the engine: the second starts 1000 ms earlier.
        ChangeCase{"ClipTrimmedInTheEngine",
                   [](const auto& clips) { clips[0]->clipPointerValue()->SetSourceEnd(3000); },
                   {0, 2000, 5200}},
        ChangeCase{"TransitionShortenedInTheEngine",
                   [](const auto& clips) { clips[1]->getTransitionClip()->SetSourceEnd(400); },
                   {0, 3000, 6600}},
        ChangeCase{
            "ModelPositionChanged", [](const auto& clips) { clips[2]->CommonClip::setPosition(50); }, {0, 3000, 6200}},
        ChangeCase{"ClipMovedInTheEngine",
                   [](const auto& clips) { mainEngineTrack()->SetClipPosition(clips[1]->clipPointerValue(), 100); },
                   {0, 3000, 6200}},
        ChangeCase{"TransitionMovedInTheEngine",
                   [](const auto& clips) { mainEngineTrack()->SetClipPosition(clips[1]->getTransitionClip(), 20); },
                   {0, 3000, 6200}},
        ChangeCase{"SoundMovedInTheEngine",
                   [](const auto& clips) {
                       // The model and the picture track still agree after this, so a layout that
                       // compared just those two would skip the track and leave the sound at 10.
                       soundEngineTrack()->SetClipPosition(clips[1]->audioClip()->clipPointerValue(), 10);
                   },
                   {0, 3000, 6200}},
        ChangeCase{"SoundTrimmedInTheEngine",
                   [](const auto& clips) { clips[2]->audioClip()->clipPointerValue()->SetSourceStart(700); },
                   {0, 3000, 6200}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(TimelineFixture, AnEmptyMainTrackStillPushesTheOtherTracks)
{
    const std::shared_ptr<CommonClip> music = place(ClipType::Music, 1000, 2000);
    // Changes the model alone: the engine still has the clip at 2000 until the next layout sends
    // the new position.
    track(TrackType::Music)->setClip(music, 5000);
    EXPECT_EQ(enginePosition(track(TrackType::Music)->trackPointerValue(), music->clipPointerValue()), 2000);
    // With no main-track clips there is nothing to lay out, but the layout must not stop there, or
    // the music would stay at 2000 in the engine.
    timeline().sortVideoTrackClips();
    EXPECT_EQ(enginePosition(track(TrackType::Music)->trackPointerValue(), music->clipPointerValue()), 5000);
    expectConsistent();
}

// A track other than the main one is sent to the engine only when it counted a change since
// the last time: a list made anew from the engine counts its clips' positions too.
TEST_F(TimelineFixture, ATrackRebuiltFromTheEngineStillPushesTheModelPositions)
{
    place(ClipType::Music, 1000, 2000);
    timeline().initDatasFromNLESevice();
    // The track and the clip are fetched after the rebuild, since the model's lists are made anew
    // from the engine and a clip kept from before need not be in them.
    const std::shared_ptr<CommonTrack> music = track(TrackType::Music);
    ASSERT_EQ(music->getAllClips().size(), 1);
    const std::shared_ptr<CommonClip> rebuilt = music->getAllClips().first();
    // This layout deals with what the rebuild counted. The second one then has just the change
    // from setClip to go by, and must still notice it.
    timeline().sortVideoTrackClips();
    music->setClip(rebuilt, 5000);
    timeline().sortVideoTrackClips();
    EXPECT_EQ(enginePosition(music->trackPointerValue(), rebuilt->clipPointerValue()), 5000);
    expectConsistent();
}

TEST_F(TimelineFixture, ASwitchedOffLayoutChangesNothing)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 2000));
    // Puts the model at 700 while the engine stays at 0, a difference that a working layout would
    // remove.
    first->setPosition(700);
    timeline().setDisabledSortVideoTracks(true);
    timeline().sortVideoTrackClips();
    EXPECT_EQ(first->position(), 700);
    EXPECT_EQ(enginePosition(track(TrackType::Video)->trackPointerValue(), first->clipPointerValue()), 0);
    // The early way out must not leave the project-changed notices turned off, or later edits
    // would go unreported.
    EXPECT_FALSE(isNoteProjectFileChangedDisabled());
    // The skipped layout is not lost: once switched on again, the next call finds the clip at 700
    // and brings it back to 0.
    timeline().setDisabledSortVideoTracks(false);
    timeline().sortVideoTrackClips();
    EXPECT_EQ(first->position(), 0);
    expectConsistent();
}

TEST_F(TimelineFixture, TheLayoutPostsNothingAndRecordsOnlyTransitionCuts)
{
    int posts = 0;
    QObject context;
    platform::NotificationCenter::defaultCenter().addObserver(
        ProjectContentDidChangedNotification, {}, [&](const platform::Notification&) { ++posts; }, &context);
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 5000));
    place(ClipType::Video, 5000, 5000);
    // 2000 is under half of either 5000 ms clip (2500), so there is nothing to cut and the layout
    // has no reason to record a step.
    giveTransition(*first, 2000);
    undoManager().removeAllActions();
    // Reset after the setup, whose own edits may post, so the count covers the layout call alone.
    posts = 0;

    timeline().sortVideoTrackClips();
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(TimelineFixture, UndoingATrimBringsBackTheTransitionItCut)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 5000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 5000, 5000));
    giveTransition(*first, 2000);
    undoManager().removeAllActions();

    undoManager().beginUndoGrouping();
    // The trim leaves 1000 ms, so the transition on the clip before it is cut from 2000 to 500 and
    // the second clip starts at 5000 - 500 = 4500.
    second->rightTrimTime(-4000);
    undoManager().endUndoGrouping();
    EXPECT_EQ(second->duration(), 1000);
    EXPECT_EQ(first->transitionDuration(), 500);
    EXPECT_EQ(second->position(), 4500);
    expectConsistent();

    // The cut is part of the trim's step. If undo restored just the clip, the transition would
    // stay at 500 and the second clip at 4500 instead of 5000 - 2000 = 3000.
    undoManager().undo();
    EXPECT_EQ(second->duration(), 5000);
    EXPECT_EQ(first->transitionDuration(), 2000);
    EXPECT_EQ(second->position(), 3000);
    expectConsistent();

    undoManager().redo();
    EXPECT_EQ(first->transitionDuration(), 500);
    EXPECT_EQ(second->position(), 4500);
    expectConsistent();
}

// A new transition length moves the clips after it at once, and its undo and redo leave the
// track laid out too: nothing waits for a redraw to lay the track out.
TEST_F(TimelineFixture, ATransitionLengthItsUndoAndItsRedoLeaveTheTrackLaidOut)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 5000));
    const auto second = place(ClipType::Video, 5000, 5000);
    giveTransition(*first, 1000);
    undoManager().removeAllActions();
    // The steps run in order on one timeline, and each needs the state the one before it left. The
    // second clip starts at 5000 less the transition: 4600 for 400, 4000 for 1000.
    const struct {
        const char* name;
        std::function<void()> step;
        int64_t secondAt;
    } steps[] = {
        {"shortened",
         [&] {
             undoManager().beginUndoGrouping();
             first->setTransitionDuration(400);
             undoManager().endUndoGrouping();
         },
         4600},
        {"undone", [] { undoManager().undo(); }, 4000},
        {"redone", [] { undoManager().redo(); }, 4600},
    };
    for (const auto& step : steps) {
        step.step();
        // Checked straight after the step, with no layout call from the test; adding one here
        // would hide a setter or an undo that forgot to lay out the track.
        EXPECT_EQ(second->position(), step.secondAt) << step.name;
        expectConsistent();
    }
}

TEST_F(TimelineFixture, UndoingAnInsertBringsBackTheNeighboursTransition)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 5000));
    // With no clip after it, the transition is limited by its own clip alone: 2000 is under 5000 /
    // 2 = 2500 and stays whole.
    giveTransition(*first, 2000);  // fits half of the clip
    EXPECT_EQ(first->transitionDuration(), 2000);
    undoManager().removeAllActions();

    undoManager().beginUndoGrouping();
    // The new neighbour is only 1000 ms long, so the transition before it is cut to 500 within the
    // same undo group as the insert.
    place(ClipType::Video, 1000, 5000);
    undoManager().endUndoGrouping();
    EXPECT_EQ(first->transitionDuration(), 500);
    expectConsistent();
    // One undo must take out the clip and give the transition its 2000 back. The clip count is
    // checked too, so a restored length alone is not enough.
    undoManager().undo();
    EXPECT_EQ(first->transitionDuration(), 2000);
    EXPECT_EQ(track(TrackType::Video)->getAllClips().size(), 1);
    expectConsistent();
    undoManager().redo();
    EXPECT_EQ(first->transitionDuration(), 500);
    EXPECT_EQ(track(TrackType::Video)->getAllClips().size(), 2);
    expectConsistent();
}

namespace {

struct MaxTransitionCase {
    int64_t length;
    // 0 leaves the clip without a neighbour, so its own length is the only limit.
    int64_t nextLength;  // 0: last clip
    int64_t expected;

    friend void PrintTo(const MaxTransitionCase& c, std::ostream* out)
    {
        *out << c.length << " ms before " << c.nextLength << " ms: " << c.expected;
    }
};

class MaxTransition : public TimelineFixture, public ::testing::WithParamInterface<MaxTransitionCase> {};

}  // namespace

TEST_P(MaxTransition, IsHalfTheShorterNeighbourInWholeFrames)
{
    const MaxTransitionCase& c = GetParam();
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, c.length));
    // The neighbour is an image clip, which must limit the transition by its length just as a
    // video clip would.
    if (c.nextLength > 0)
        place(ClipType::Image, c.nextLength, c.length);
    // The clip has no transition at this point: the limit can be asked for before one is added.
    EXPECT_EQ(clip->maxTransitionDuration(), c.expected);
}

// Half of 1000 is 500, rounded down to whole frames as 480, whether the 1000 ms clip is the
// neighbour or stands alone. Half of 50 is 25, less than a frame, so 0. For 4000 before 8000 the
// shorter clip decides: 2000.
INSTANTIATE_TEST_SUITE_P(Examples, MaxTransition,
                         ::testing::Values(MaxTransitionCase{3000, 1000, 480}, MaxTransitionCase{1000, 0, 480},
                                           MaxTransitionCase{50, 0, 0}, MaxTransitionCase{4000, 8000, 2000}),
                         [](const ::testing::TestParamInfo<MaxTransitionCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and they must differ, so both lengths are joined into one
                             // word such as "3000MsBefore1000".
                             return std::to_string(info.param.length) + "MsBefore"
                                    + std::to_string(info.param.nextLength);
                         });

TEST_F(TimelineFixture, TransitionLengthsAreUndoableAndNeedATransition)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    clip->setTransitionDuration(800);  // no transition: nothing happens, nothing is recorded
    EXPECT_FALSE(clip->hasTransition());
    undoManager().removeAllActions();
    giveTransition(*clip, 1000);
    // 800 is under half of the 4000 ms clip, so it is kept as given.
    clip->setTransitionDuration(800);
    EXPECT_EQ(clip->transitionDuration(), 800);
    expectConsistent();
    // Takes back the length alone: the transition itself stays and returns to 1000.
    undoManager().undo();
    EXPECT_EQ(clip->transitionDuration(), 1000);
    expectConsistent();
    undoManager().redo();
    EXPECT_EQ(clip->transitionDuration(), 800);
    expectConsistent();
}
