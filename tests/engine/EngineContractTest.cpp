// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTestSupport.h"

#include "engine/program/Clip.h"
#include "engine/EngineFactories.h"
#include "engine/EngineSetup.h"
#include "engine/interfaces/IAudioSampleSource.h"
#include "engine/interfaces/IFontLibrary.h"
#include "engine/interfaces/IMediaStream.h"
#include "engine/interfaces/IStreamInfo.h"
#include "engine/interfaces/IVideoFrameSource.h"
#include "engine/program/MediaResource.h"
#include "engine/program/Program.h"
#include "engine/program/StreamRendering.h"
#include "engine/com/WideString.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

using namespace enginetest;

namespace {

// Holds one reading of a stream's info. The format pointers are borrowed from `info`, so they are
// good only as long as this struct, or a copy of it, is held.
struct StreamLength {
    // Stays -1 when the stream gives no info, which keeps a failed read apart from an empty
    // timeline, whose length is 0.0.
    double seconds = -1;
    const NLEVideoFormat* video = nullptr;
    const NLEAudioFormat* audio = nullptr;
    ComPtr<IStreamInfo> info;  // keeps the formats alive
};

// Asks the stream for its info afresh on each call, so describing the same stream before and after
// an edit shows what the edit did to it.
StreamLength describe(IMediaStream* stream)
{
    StreamLength result;
    if (stream->GetStreamInfo(result.info.put()) == NLE_OK) {
        result.seconds = result.info->GetDuration();
        result.video = result.info->GetVideoFormat();
        result.audio = result.info->GetAudioFormat();
    }
    return result;
}

// Fetches the program's whole-timeline stream and describes it. The stream itself is let go on
// return; the result holds on to the info alone.
StreamLength timeline(IProgram* program, bool video)
{
    ComPtr<IMediaStream> stream;
    EXPECT_EQ(video ? program->GetVideoStream(stream.put()) : program->GetAudioStream(stream.put()), NLE_OK);
    return describe(stream.get());
}

// Walks the track by index but reads each position by clip, so the list shows both the order the
// track keeps and the times it reports. A wrong order shows up as times that do not rise.
std::vector<int64_t> positions(ITrack* track)
{
    std::vector<int64_t> result;
    int32_t count = 0;
    track->GetClipCount(&count);
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<IClip> clip;
        int64_t position = -1;
        track->GetClip(i, clip.put());
        track->GetClipPosition(clip.get(), &position);
        result.push_back(position);
    }
    return result;
}

// Reaches the calls that the tests make on engine::Clip itself, such as setSpeed, setSetting and
// data. The cast gives null for any other implementation of IClip, and the pointer adds no
// reference, so the caller's ComPtr must outlive it.
engine::Clip* own(IClip* clip)
{
    return dynamic_cast<engine::Clip*>(clip);
}

// GoogleTest builds a new fixture for each test, so no track, clip or property carries over. The
// movie is 10,000 ms long, and most expected lengths below are worked out from that number.
class EngineContract : public ::testing::Test {
protected:
    Engine engine;
    ComPtr<INLEResource> movie = makeResource(NLE_RESOURCE_VIDEO, QStringLiteral("/media/movie.mov"), 10'000);
};

}  // namespace

TEST_F(EngineContract, AFreshProgramIsEmptyAndKeepsPropertiesByName)
{
    int32_t count = -1;
    EXPECT_EQ(engine.videoGroup->GetTrackCount(&count), NLE_OK);
    EXPECT_EQ(count, 0);
    EXPECT_DOUBLE_EQ(timeline(engine.program.get(), true).seconds, 0.0);

    // Starts at a value that is neither 0 nor 1, so the check below proves that a failed read
    // overwrites it with 0 instead of leaving it alone.
    int32_t value = 42;
    EXPECT_EQ(engine.program->GetIntProperty(L"ProjectType", &value), NLE_NOT_FOUND);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(engine.program->SetIntProperty(L"ProjectType", 1), NLE_OK);
    EXPECT_EQ(engine.program->SetIntProperty(L"ProjectVersion", 3), NLE_OK);
    EXPECT_EQ(engine.program->GetIntProperty(L"ProjectType", &value), NLE_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(engine.program->SetIntProperty(L"", 1), NLE_INVALID_ARG);
    EXPECT_EQ(engine.program->SetIntProperty(nullptr, 1), NLE_INVALID_ARG);

    // The service hands out the one program it holds, not a new one per call, hence the comparison
    // of pointers.
    ComPtr<IProgram> again;
    engine.service->GetProgram(again.put());
    EXPECT_EQ(again.get(), engine.program.get());
}

TEST_F(EngineContract, TracksAreMadeAddedFoundAndRemoved)
{
    ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<ITrack> pip = engine.addTrack(true, NLE_TRACK_PIP, 2);
    int32_t count = 0, kind = -1, level = -1;
    engine.videoGroup->GetTrackCount(&count);
    EXPECT_EQ(count, 2);
    ComPtr<ITrack> second;
    ASSERT_EQ(engine.videoGroup->GetTrack(1, second.put()), NLE_OK);
    EXPECT_EQ(second.get(), pip.get());
    second->GetKind(&kind);
    second->GetLevel(&level);
    EXPECT_EQ(kind, NLE_TRACK_PIP);
    EXPECT_EQ(level, 2);
    // With two tracks the valid indexes are 0 and 1. A refused read must also clear the pointer,
    // or `second` would still name the pip track and a caller could take it for the answer.
    EXPECT_EQ(engine.videoGroup->GetTrack(2, second.put()), NLE_OUT_OF_RANGE);
    EXPECT_EQ(second.get(), nullptr);

    // A track already in the group cannot be added again, and a second removal reports that it is
    // not there. Neither may change the count, which ends at 1.
    EXPECT_EQ(engine.videoGroup->AddTrack(pip.get()), NLE_INVALID_ARG);
    EXPECT_EQ(engine.videoGroup->RemoveTrack(main.get()), NLE_OK);
    EXPECT_EQ(engine.videoGroup->RemoveTrack(main.get()), NLE_NOT_FOUND);
    engine.videoGroup->GetTrackCount(&count);
    EXPECT_EQ(count, 1);

    ComPtr<ITrack> refused;
    // Kind 9 is not a track kind. The next descriptor has a good kind but a 0 in its third field,
    // which is refused even for an audio track.
    EXPECT_EQ(engine.service->CreateTrack(NLETrackDescriptor{9, 0, 64, 48}, refused.put()), NLE_INVALID_ARG);
    EXPECT_EQ(engine.service->CreateTrack(NLETrackDescriptor{NLE_TRACK_AUDIO, 0, 0, 48}, refused.put()),
              NLE_INVALID_ARG);
    EXPECT_FALSE(refused);

    // A track belongs to the engine whose service made it; another engine's group must not take it
    // in, even when its kind and level are fine.
    Engine other;
    ComPtr<ITrack> foreign = other.addTrack(true, NLE_TRACK_TITLE, 100);
    EXPECT_EQ(engine.videoGroup->AddTrack(foreign.get()), NLE_INVALID_ARG);

    // Starts as false so that the true below must have been written by the call: a new track is
    // enabled.
    bool enabled = false;
    EXPECT_EQ(pip->GetEnabled(&enabled), NLE_OK);
    EXPECT_TRUE(enabled);
    pip->SetEnabled(false);
    pip->GetEnabled(&enabled);
    EXPECT_FALSE(enabled);
}

TEST_F(EngineContract, AGroupKeepsItsTracksInLevelOrder)
{
    // The tracks are added out of level order on purpose, with two at level 2, so that order of
    // adding alone cannot give the expected result.
    const ComPtr<ITrack> title = engine.addTrack(true, NLE_TRACK_TITLE, 100);
    const ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    const ComPtr<ITrack> lower = engine.addTrack(true, NLE_TRACK_PIP, 2);
    const ComPtr<ITrack> upper = engine.addTrack(true, NLE_TRACK_PIP, 3);
    const ComPtr<ITrack> sameLevel = engine.addTrack(true, NLE_TRACK_PIP, 2);
    // Returns plain pointers for comparison only; the ComPtrs above keep the tracks alive, also
    // while one is out of the group.
    const auto order = [this] {
        std::vector<ITrack*> tracks;
        int32_t count = 0;
        engine.videoGroup->GetTrackCount(&count);
        for (int32_t i = 0; i < count; ++i) {
            ComPtr<ITrack> track;
            engine.videoGroup->GetTrack(i, track.put());
            tracks.push_back(track.get());
        }
        return tracks;
    };
    // By level this reads 0, 2, 2, 3, 100. `lower` comes before `sameLevel` because it was added
    // first.
    const std::vector<ITrack*> expected{main.get(), lower.get(), sameLevel.get(), upper.get(), title.get()};
    EXPECT_EQ(order(), expected);

    // Taken out and added back, a track returns to its place.
    ASSERT_EQ(engine.videoGroup->RemoveTrack(lower.get()), NLE_OK);
    ASSERT_EQ(engine.videoGroup->AddTrack(lower.get()), NLE_OK);
    // Among equal levels the last one added goes last, so `lower` now stands behind `sameLevel`,
    // yet still before level 3.
    EXPECT_EQ(order(), (std::vector<ITrack*>{main.get(), sameLevel.get(), lower.get(), upper.get(), title.get()}));
    ASSERT_EQ(engine.videoGroup->RemoveTrack(upper.get()), NLE_OK);
    ASSERT_EQ(engine.videoGroup->AddTrack(upper.get()), NLE_OK);
    // `upper` is alone at level 3, so adding it again puts it back at index 3, between the level 2
    // pair and the title track.
    EXPECT_EQ(order()[3], upper.get());
}

TEST_F(EngineContract, AClipLandsWhereItIsAddedWithTheLengthOfItsResource)
{
    ComPtr<ITrack> track = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<IClip> clip = engine.addClip(track.get(), NLE_CLIP_VIDEO, movie.get(), 1234);
    int64_t position = -1, start = -1, end = -1, original = -1;
    EXPECT_EQ(track->GetClipPosition(clip.get(), &position), NLE_OK);
    clip->GetSourceStart(&start);
    clip->GetSourceEnd(&end);
    clip->GetOriginalDuration(&original);
    EXPECT_EQ(position, 1234);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 10'000);
    EXPECT_EQ(original, 10'000);
    EXPECT_EQ(clip->GetDuration(), 10'000);

    // The length on the timeline is the used part of the source divided by the speed: 8000 - 2000
    // = 6000 ms, then 6000 / 2.0 = 3000 and 6000 / 0.5 = 12,000.
    clip->SetSourceStart(2000);
    clip->SetSourceEnd(8000);
    EXPECT_EQ(clip->GetDuration(), 6000);
    ASSERT_TRUE(own(clip.get())->setSpeed(2.0));
    EXPECT_EQ(clip->GetDuration(), 3000);
    ASSERT_TRUE(own(clip.get())->setSpeed(0.5));
    EXPECT_EQ(clip->GetDuration(), 12'000);
    // Since the length is divided by the speed, zero and NaN have no usable result and must be
    // turned down.
    EXPECT_FALSE(own(clip.get())->setSpeed(0.0));
    EXPECT_FALSE(own(clip.get())->setSpeed(std::nan("")));
    EXPECT_EQ(clip->SetSourceStart(-1), NLE_INVALID_ARG);

    // The clip gives back the very resource it was made with, not an equal copy.
    ComPtr<INLEResource> resource;
    ASSERT_EQ(clip->GetResource(resource.put()), NLE_OK);
    EXPECT_EQ(resource.get(), movie.get());
    int32_t kind = -1;
    clip->GetKind(&kind);
    EXPECT_EQ(kind, NLE_CLIP_VIDEO);
}

// With no resource to measure, the length comes from the kind: 4000 ms for a transition and 5000
// ms for the other kinds in the table.
TEST_F(EngineContract, ClipsWithoutASourceGetTheDefaultLengthOfTheirKind)
{
    const struct {
        int32_t kind;
        int64_t length;
    } cases[] = {{NLE_CLIP_IMAGE, 5000},
                 {NLE_CLIP_EFFECT, 5000},
                 {NLE_CLIP_TITLE, 5000},
                 {NLE_CLIP_PIP_IMAGE, 5000},
                 {NLE_CLIP_TRANSITION, 4000}};
    for (const auto& c : cases) {
        ComPtr<IClip> clip;
        ASSERT_EQ(engine.service->CreateClip(NLEClipDescriptor{c.kind, nullptr}, clip.put()), NLE_OK) << c.kind;
        int64_t end = 0, original = 0;
        clip->GetSourceEnd(&end);
        clip->GetOriginalDuration(&original);
        EXPECT_EQ(end, c.length) << c.kind;
        // The original duration is ten hours in milliseconds, far beyond the default end, so the
        // two values must be kept apart.
        EXPECT_EQ(original, 36'000'000) << c.kind;
        EXPECT_EQ(clip->GetDuration(), c.length) << c.kind;
    }
    ComPtr<IClip> refused;
    // A video clip has no default length, so it needs a resource. The two kinds after it, 8 and
    // -1, are refused although they come with one.
    EXPECT_EQ(engine.service->CreateClip(NLEClipDescriptor{NLE_CLIP_VIDEO, nullptr}, refused.put()), NLE_INVALID_ARG);
    EXPECT_EQ(engine.service->CreateClip(NLEClipDescriptor{8, movie.get()}, refused.put()), NLE_INVALID_ARG);
    EXPECT_EQ(engine.service->CreateClip(NLEClipDescriptor{-1, movie.get()}, refused.put()), NLE_INVALID_ARG);
}

TEST_F(EngineContract, TrackKeepsClipsInPositionOrder)
{
    ComPtr<ITrack> track = engine.addTrack(false, NLE_TRACK_AUDIO, 1);
    // Added first but placed last in time, so the track has to sort by position instead of
    // appending.
    ComPtr<IClip> late = engine.addClip(track.get(), NLE_CLIP_AUDIO, movie.get(), 9000);
    ComPtr<IClip> early = engine.addClip(track.get(), NLE_CLIP_AUDIO, movie.get(), 1000);
    ComPtr<IClip> same = engine.addClip(track.get(), NLE_CLIP_AUDIO, movie.get(), 1000);
    EXPECT_EQ(positions(track.get()), (std::vector<int64_t>{1000, 1000, 9000}));
    ComPtr<IClip> second;
    track->GetClip(1, second.put());
    // `same` was added at 1000 after `early`, so it takes index 1: at equal times the later
    // arrival goes behind.
    EXPECT_EQ(second.get(), same.get());

    // Moving a clip sorts it anew. `early` leaves 1000 for 20,000 and passes `late` at 9000, while
    // `same` keeps the remaining 1000.
    EXPECT_EQ(track->SetClipPosition(early.get(), 20'000), NLE_OK);
    EXPECT_EQ(positions(track.get()), (std::vector<int64_t>{1000, 9000, 20'000}));
    EXPECT_EQ(track->SetClipPosition(early.get(), -40), NLE_INVALID_ARG);
    // Adding is not a way to move: a clip already on this track is refused, and its position stays
    // 9000, as the last list shows.
    EXPECT_EQ(track->AddClip(late.get(), 0), NLE_INVALID_ARG);
    EXPECT_EQ(track->AddClip(late.get(), -1), NLE_INVALID_ARG);

    EXPECT_EQ(track->RemoveClip(same.get()), NLE_OK);
    EXPECT_EQ(track->RemoveClip(same.get()), NLE_NOT_FOUND);
    int64_t position = 0;
    // The clip object lives on through its ComPtr, but the track must no longer know a position or
    // an index for it.
    EXPECT_EQ(track->GetClipPosition(same.get(), &position), NLE_NOT_FOUND);
    int32_t index = 0;
    EXPECT_EQ(track->GetClipIndex(same.get(), &index), NLE_NOT_FOUND);
    EXPECT_EQ(positions(track.get()), (std::vector<int64_t>{9000, 20'000}));

    ComPtr<IClip> outside;
    track->GetClip(5, outside.put());
    EXPECT_EQ(track->GetClip(5, outside.put()), NLE_OUT_OF_RANGE);
}

// Random adds, moves and removals on one track against the rule written out plainly: a clip
// placed (added or moved) goes after every other clip at or before its time. The order, the
// positions read by clip, and the revisions of the program and of the track (which move on
// every real change and only then) must agree after each step.
TEST_F(EngineContract, ATracksContentRevisionMovesWithEveryChangeOfAClipOnIt)
{
    ComPtr<ITrack> track = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<ITrack> other = engine.addTrack(true, NLE_TRACK_PIP, 2);
    ComPtr<IClip> clip = engine.addClip(track.get(), NLE_CLIP_VIDEO, movie.get(), 0);
    ComPtr<IClip> elsewhere = engine.addClip(other.get(), NLE_CLIP_PIP_VIDEO, movie.get(), 0);
    // Reads both counters together. The first moves when clips come, go or change place; the
    // second moves then too, and also when a clip on the track changes in itself.
    const auto revisions = [&track] {
        uint64_t clips = 0;
        uint64_t content = 0;
        track->GetClipsRevision(&clips);
        track->GetContentRevision(&content);
        return std::pair{clips, content};
    };
    auto before = revisions();
    // Takes the new reading as the next baseline, so each step is judged against the one before it
    // and not against the start of the test.
    const auto expectMoved = [&](bool clipsMoved, bool contentMoved) {
        const auto now = revisions();
        EXPECT_EQ(now.first != before.first, clipsMoved);
        EXPECT_EQ(now.second != before.second, contentMoved);
        before = now;
    };
    // A trim leaves the clip where it is in the list, so only the content counter moves.
    clip->SetSourceEnd(3000);
    expectMoved(false, true);
    clip->SetSourceEnd(3000);  // unchanged
    expectMoved(false, false);
    dynamic_cast<engine::Clip*>(clip.get())->setSetting(QStringLiteral("volume"), 50);
    expectMoved(false, true);
    elsewhere->SetSourceStart(500);  // a clip of another track
    expectMoved(false, false);
    // A new position counts as a change of the list as well as of the content, so both counters
    // move.
    track->SetClipPosition(clip.get(), 2000);
    expectMoved(true, true);
    track->RemoveClip(clip.get());
    expectMoved(true, true);
    clip->SetSourceEnd(2000);  // no longer on the track
    expectMoved(false, false);
    track->AddClip(clip.get(), 0);
    expectMoved(true, true);
    clip->SetSourceStart(40);
    expectMoved(false, true);
}

// The earliest change since a revision is where the changes since then began: a clip added,
// removed or changed, or the earlier end of a move; none since the revision itself, and
// unknown (0) once the track has forgotten that far back.
TEST_F(EngineContract, ATrackTellsTheEarliestTimeItChangedSinceARevision)
{
    ComPtr<ITrack> track = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<IClip> first = engine.addClip(track.get(), NLE_CLIP_VIDEO, movie.get(), 1000);
    ComPtr<IClip> second = engine.addClip(track.get(), NLE_CLIP_VIDEO, movie.get(), 5000);
    const auto revision = [&track] {
        uint64_t content = 0;
        track->GetContentRevision(&content);
        return content;
    };
    // Starts at -1, which is none of the expected answers, so a call that succeeds without writing
    // a time would fail the checks.
    const auto earliestSince = [&track](uint64_t since) {
        int64_t time = -1;
        EXPECT_EQ(track->GetEarliestChangeSince(since, &time), NLE_OK);
        return time;
    };
    const uint64_t start = revision();
    // The largest possible time stands for no change, so a caller can take the smaller of several
    // answers without a special case.
    EXPECT_EQ(earliestSince(start), INT64_MAX);
    // Each step starts from the state the one before left behind. Moving on from 5000 to 7000
    // gives 5000 and moving back to 6000 gives 6000, the earlier end both times. The trim cuts the
    // tail but reports the clip's start, 6000.
    const struct {
        const char* step;
        std::function<void()> change;
        int64_t earliest;
    } steps[] = {
        {"move on", [&] { track->SetClipPosition(second.get(), 7000); }, 5000},
        {"move back", [&] { track->SetClipPosition(second.get(), 6000); }, 6000},
        {"trim", [&] { second->SetSourceEnd(2000); }, 6000},
        {"add", [&] { engine.addClip(track.get(), NLE_CLIP_VIDEO, movie.get(), 9000); }, 9000},
        {"remove", [&] { track->RemoveClip(first.get()); }, 1000},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        const uint64_t before = revision();
        step.change();
        EXPECT_EQ(earliestSince(before), step.earliest);
    }
    // Over all five steps the answer is the smallest of their times, the 1000 of the removed clip,
    // not the time of the latest change.
    EXPECT_EQ(earliestSince(start), 1000);
    first->SetSourceEnd(1000);  // no longer on the track
    EXPECT_EQ(earliestSince(revision()), INT64_MAX);
    const uint64_t longAgo = revision();
    // The first of these moves leaves 6000, but after a thousand of them the track no longer
    // remembers that far back. It answers 0, so a caller treats everything as changed instead of
    // missing something.
    for (int64_t i = 0; i < 1000; ++i)
        track->SetClipPosition(second.get(), 10'000 + i);
    EXPECT_EQ(earliestSince(longAgo), 0);
    // One revision back covers just the last move, from 10,998 to 10,999, and the earlier end is
    // 10,998. Recent history is still exact after old history is dropped.
    EXPECT_EQ(earliestSince(revision() - 1), 10'998);
}

TEST_F(EngineContract, APlacedClipGoesAfterTheClipsAtItsTime)
{
    auto* program = dynamic_cast<engine::Program*>(engine.program.get());
    ComPtr<ITrack> track = engine.addTrack(false, NLE_TRACK_AUDIO, 1);
    // Twelve clips are made up front and held here, so a clip taken off the track stays alive and
    // can be added again later.
    std::vector<ComPtr<IClip>> clips;
    for (int i = 0; i < 12; ++i) {
        ComPtr<IClip> clip;
        engine.service->CreateClip(NLEClipDescriptor{NLE_CLIP_AUDIO, movie.get()}, clip.put());
        clips.push_back(clip);
    }
    struct Placed {
        IClip* clip;
        int64_t position;
    };
    std::vector<Placed> expected;
    // The model's version of add and move. The clip is taken out first so that it does not count
    // among the clips it must follow. With others at 1000, 1000 and 2000, placing at 1000 gives
    // index 2.
    const auto place = [&expected](IClip* clip, int64_t position) {
        std::erase_if(expected, [clip](const Placed& entry) { return entry.clip == clip; });
        const auto at = std::upper_bound(expected.begin(), expected.end(), position,
                                         [](int64_t time, const Placed& entry) { return time < entry.position; });
        expected.insert(at, {clip, position});
    };
    // A fixed seed repeats the same steps from run to run with the same standard library, so a
    // failing step number can be reached again.
    std::mt19937 random(7);
    for (int step = 0; step < 2000; ++step) {
        IClip* clip = clips[std::uniform_int_distribution<size_t>(0, clips.size() - 1)(random)].get();
        // Only six different times for twelve clips, so ties are frequent; the rule for equal
        // times is the part most easily broken.
        const int64_t position = std::uniform_int_distribution<int64_t>(0, 5)(random) * 1000;
        const bool onTrack =
            std::any_of(expected.begin(), expected.end(), [clip](const Placed& entry) { return entry.clip == clip; });
        // The state before the step, kept to decide afterwards whether the step really changed
        // anything.
        const std::vector<Placed> before = expected;
        const uint64_t revision = program->revision();
        uint64_t trackRevision = 0;
        uint64_t contentRevision = 0;
        ASSERT_EQ(track->GetClipsRevision(&trackRevision), NLE_OK);
        ASSERT_EQ(track->GetContentRevision(&contentRevision), NLE_OK);
        SCOPED_TRACE(step);
        if (!onTrack) {
            ASSERT_EQ(track->AddClip(clip, position), NLE_OK);
            place(clip, position);
        } else if (std::uniform_int_distribution<int>(0, 5)(random) == 0) {
            ASSERT_EQ(track->RemoveClip(clip), NLE_OK);
            std::erase_if(expected, [clip](const Placed& entry) { return entry.clip == clip; });
        } else {
            ASSERT_EQ(track->SetClipPosition(clip, position), NLE_OK);
            place(clip, position);
        }
        int32_t count = 0;
        track->GetClipCount(&count);
        // Stops the test on a mismatch, because the loop below indexes `expected` with the track's
        // count and later steps would build on a wrong state.
        ASSERT_EQ(count, static_cast<int32_t>(expected.size()));
        for (int32_t i = 0; i < count; ++i) {
            ComPtr<IClip> at;
            track->GetClip(i, at.put());
            int64_t found = -1;
            track->GetClipPosition(expected[i].clip, &found);
            int32_t index = -1;
            track->GetClipIndex(expected[i].clip, &index);
            ASSERT_EQ(at.get(), expected[i].clip) << "at " << i;
            ASSERT_EQ(found, expected[i].position) << "at " << i;
            ASSERT_EQ(index, i);
        }
        // A move to the same time may or may not be a change. With A and B both at 1000, moving A
        // to 1000 puts it behind B and counts; moving B there leaves all as it was and does not.
        // Comparing whole lists covers both.
        const bool changed =
            !std::equal(before.begin(), before.end(), expected.begin(), expected.end(),
                        [](const Placed& a, const Placed& b) { return a.clip == b.clip && a.position == b.position; });
        // Checked in both directions: a real change must move the revision, and a move that
        // changes nothing must leave it alone.
        EXPECT_EQ(program->revision() != revision, changed);
        uint64_t trackRevisionAfter = 0;
        uint64_t contentRevisionAfter = 0;
        track->GetClipsRevision(&trackRevisionAfter);
        track->GetContentRevision(&contentRevisionAfter);
        EXPECT_EQ(trackRevisionAfter != trackRevision, changed);
        EXPECT_EQ(contentRevisionAfter != contentRevision, changed);
    }
}

TEST_F(EngineContract, AClipMovesToAnotherTrackByBeingAddedThereFirst)
{
    // Rearranging tracks adds each clip to its new track before removing it from the old.
    ComPtr<ITrack> oldTitles = engine.addTrack(true, NLE_TRACK_TITLE, 5);
    ComPtr<ITrack> newTitles = engine.addTrack(true, NLE_TRACK_TITLE, 100);
    ComPtr<IClip> title = engine.addClip(oldTitles.get(), NLE_CLIP_TITLE, nullptr, 4000);
    // For a moment the clip is on two tracks at once. The new track must accept it although the
    // old one still holds it, and the removal that follows must not take it off the new track.
    ASSERT_EQ(newTitles->AddClip(title.get(), 4000), NLE_OK);
    ASSERT_EQ(oldTitles->RemoveClip(title.get()), NLE_OK);
    EXPECT_EQ(positions(newTitles.get()), std::vector<int64_t>{4000});
    EXPECT_TRUE(positions(oldTitles.get()).empty());
}

TEST_F(EngineContract, TransitionOnTheMainTrackOverlapsTheNextClip)
{
    ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<INLEResource> wipe = makeResource(NLE_RESOURCE_TRANSITION, QString(), 0, QStringLiteral("Wipe"));
    ComPtr<IClip> first = engine.addClip(main.get(), NLE_CLIP_VIDEO, movie.get(), 0);
    first->SetSourceEnd(5000);
    // Added before the second clip, though both start at 3000. Equal times keep the order of
    // adding, and that puts the transition between the two clips it joins.
    ComPtr<IClip> transition = engine.addClip(main.get(), NLE_CLIP_TRANSITION, wipe.get(), 3000);
    transition->SetSourceEnd(2000);
    ComPtr<IClip> second = engine.addClip(main.get(), NLE_CLIP_VIDEO, movie.get(), 3000);
    second->SetSourceEnd(5000);

    EXPECT_EQ(positions(main.get()), (std::vector<int64_t>{0, 3000, 3000}));
    int32_t kind = -1;
    ComPtr<IClip> middle;
    main->GetClip(1, middle.put());
    middle->GetKind(&kind);
    EXPECT_EQ(kind, NLE_CLIP_TRANSITION);
    // The first clip covers 0 to 5000, the transition 3000 to 5000 and the second clip 3000 to
    // 8000. The timeline ends with the last end, 8 s, not with the 10 s the two clips add up to.
    EXPECT_DOUBLE_EQ(timeline(engine.program.get(), true).seconds, 8.0);
}

TEST_F(EngineContract, WholeTimelineStreamsFollowTheModel)
{
    ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<ITrack> titles = engine.addTrack(true, NLE_TRACK_TITLE, 100);
    ComPtr<ITrack> music = engine.addTrack(false, NLE_TRACK_AUDIO, 3);
    // Both streams are fetched while the timeline is empty and then kept, to show that a stream
    // follows later edits and need not be fetched again.
    ComPtr<IMediaStream> video, audio;
    engine.program->GetVideoStream(video.put());
    engine.program->GetAudioStream(audio.put());

    ComPtr<IClip> clip = engine.addClip(main.get(), NLE_CLIP_VIDEO, movie.get(), 0);
    EXPECT_DOUBLE_EQ(describe(video.get()).seconds, 10.0);
    ComPtr<IClip> title = engine.addClip(titles.get(), NLE_CLIP_TITLE, nullptr, 9000);
    // The title has the default 5000 ms, so it ends at 9000 + 5000 = 14,000, past the video clip's
    // end at 10,000.
    EXPECT_DOUBLE_EQ(describe(video.get()).seconds, 14.0);
    ComPtr<IClip> song = engine.addClip(music.get(), NLE_CLIP_AUDIO, movie.get(), 6500);
    // The sound has its own length: 6500 + 10,000 = 16,500 ms. After the trim to 4000 it is 6500 +
    // 4000 = 10,500.
    EXPECT_DOUBLE_EQ(describe(audio.get()).seconds, 16.5);

    song->SetSourceEnd(4000);
    EXPECT_DOUBLE_EQ(describe(audio.get()).seconds, 10.5);
    titles->RemoveClip(title.get());
    EXPECT_DOUBLE_EQ(describe(video.get()).seconds, 10.0);

    engine.program->SetRenderSize(1280, 720);
    const StreamLength picture = describe(video.get());
    ASSERT_NE(picture.video, nullptr);
    EXPECT_EQ(picture.audio, nullptr);
    EXPECT_EQ(picture.video->width, 1280);
    EXPECT_EQ(picture.video->height, 720);
    EXPECT_DOUBLE_EQ(picture.video->frameRate, 25.0);
    // 10 s at 25 frames per second make 250 frames. Removing the title has brought the length back
    // to 10 s.
    EXPECT_EQ(picture.video->frameCount, 250);
    const StreamLength sound = describe(audio.get());
    ASSERT_NE(sound.audio, nullptr);
    EXPECT_DOUBLE_EQ(sound.audio->duration, 10.5);
    EXPECT_EQ(engine.program->SetRenderSize(0, 720), NLE_INVALID_ARG);
    EXPECT_EQ(video->SetPosition(-1), NLE_INVALID_ARG);
    EXPECT_EQ(video->SetPosition(0), NLE_OK);
}

TEST_F(EngineContract, AClipStreamShowsThatClipAlone)
{
    ComPtr<ITrack> music = engine.addTrack(false, NLE_TRACK_AUDIO, 3);
    ComPtr<IClip> song = engine.addClip(music.get(), NLE_CLIP_AUDIO, movie.get(), 50'000);
    song->SetSourceStart(1000);
    ComPtr<IMediaStream> stream = song.as<IMediaStream>();
    ASSERT_TRUE(stream);
    const StreamLength length = describe(stream.get());
    // Only the clip's own length counts: 10,000 - 1000 = 9000 ms. Its position at 50,000 on the
    // track does not enter into it.
    EXPECT_DOUBLE_EQ(length.seconds, 9.0);
    EXPECT_NE(length.audio, nullptr);
    EXPECT_FALSE(song.as<ITrack>());
}

TEST_F(EngineContract, StreamsGivePicturesAndSoundOnlyWithARendererAttached)
{
    ComPtr<IMediaStream> video;
    engine.program->GetVideoStream(video.put());
    EXPECT_FALSE(video.as<IVideoFrameSource>());
    EXPECT_FALSE(video.as<IAudioSampleSource>());

    int asked = 0;
    // The stream turns to this function for interfaces it does not offer itself. It captures
    // locals by reference and stays installed beyond this scope, so it has to be taken out again
    // before the test returns.
    engine::installStreamRenderer([&](engine::MediaStream&, const GUID& iid) -> void* {
        ++asked;
        if (!(iid == IID_IVideoFrameSource))
            return nullptr;
        video->AddRef();  // a stand-in for the renderer's object, with the reference it hands out
        // Cast to IUnknown before it becomes a void pointer, because the release below casts it
        // back to that same type.
        return static_cast<IUnknown*>(video.get());
    });
    void* answer = nullptr;
    EXPECT_EQ(video->QueryInterface(IID_IVideoFrameSource, &answer), NLE_OK);
    EXPECT_EQ(answer, video.get());
    // The answer is a bare pointer, so the reference that came with it has to be given back by
    // hand.
    static_cast<IUnknown*>(answer)->Release();
    EXPECT_EQ(video->QueryInterface(IID_IAudioSampleSource, &answer), NLE_NO_INTERFACE);
    // One question for each of the two queries: a refused interface is put to the renderer as
    // well.
    EXPECT_EQ(asked, 2);
    // The renderer is shared state outside the fixture. Left in place, it would be called with
    // dangling references after this test.
    engine::installStreamRenderer(nullptr);
    EXPECT_FALSE(video.as<IVideoFrameSource>());
}

TEST_F(EngineContract, CloneKeepsEverythingButTheTrack)
{
    ComPtr<ITrack> track = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<IClip> clip = engine.addClip(track.get(), NLE_CLIP_VIDEO, movie.get(), 700);
    clip->SetSourceStart(1500);
    clip->SetSourceEnd(6500);
    clip->SetThumbnailSize(80, 60);
    own(clip.get())->setSpeed(1.25);
    const QVariantMap crop{{"left", 4}, {"top", 2}};
    ASSERT_TRUE(own(clip.get())->setSetting("crop", crop));
    ASSERT_TRUE(own(clip.get())->setSetting("volume", 80));

    ComPtr<IClip> copy;
    ASSERT_EQ(clip->Clone(copy.put()), NLE_OK);
    // Both states are copied out here, before the copy is edited further down, so the comparisons
    // see the moment of cloning.
    const engine::ClipData original = own(clip.get())->data();
    const engine::ClipData cloned = own(copy.get())->data();
    EXPECT_EQ(cloned.kind, original.kind);
    EXPECT_EQ(cloned.sourceStart, 1500);
    EXPECT_EQ(cloned.sourceEnd, 6500);
    EXPECT_EQ(cloned.originalDuration, original.originalDuration);
    EXPECT_DOUBLE_EQ(cloned.speed, 1.25);
    EXPECT_EQ(cloned.thumbnailWidth, 80);
    // The resource is shared between the clip and its clone, unlike the settings and times, which
    // each clip has for itself.
    EXPECT_EQ(cloned.resource.get(), movie.get());
    EXPECT_EQ(cloned.settings, original.settings);
    EXPECT_EQ(copy->GetDuration(), clip->GetDuration());

    int64_t position = 0;
    // The clone is on no track until someone adds it, although the original sits at 700.
    EXPECT_EQ(track->GetClipPosition(copy.get(), &position), NLE_NOT_FOUND);
    // Edits to the clone must not show in the original, which keeps its volume of 80 and its start
    // of 1500.
    own(copy.get())->setSetting("volume", 10);
    copy->SetSourceStart(0);
    EXPECT_EQ(own(clip.get())->setting("volume"), QVariant(80));
    EXPECT_EQ(own(clip.get())->data().sourceStart, 1500);
}

TEST_F(EngineContract, SettingsTakeOnlyValuesAProjectFileCanHold)
{
    ComPtr<IClip> clip;
    engine.service->CreateClip(NLEClipDescriptor{NLE_CLIP_TITLE, nullptr}, clip.put());
    engine::Clip* title = own(clip.get());
    EXPECT_TRUE(title->setSetting("text", QStringLiteral("Hello")));
    // Lists and maps may be nested and may hold numbers, booleans and bytes; the value is judged
    // by what is inside it, not just by its outer type.
    EXPECT_TRUE(title->setSetting("lines", QVariantList{QVariantMap{{"size", 30}}, 2.5, true, QByteArray("\x01")}));
    EXPECT_FALSE(title->setSetting("when", QDateTime::currentDateTime()));
    EXPECT_FALSE(title->setSetting("nan", std::nan("")));
    EXPECT_FALSE(title->setSetting("", 1));
    // Wraps the number in twenty lists. Each layer is a permitted type, so the refusal is due to
    // the depth alone.
    QVariant deep = 1;
    for (int i = 0; i < 20; ++i)
        deep = QVariantList{deep};
    EXPECT_FALSE(title->setSetting("deep", deep));
    title->removeSetting("text");
    // A removed setting reads as an invalid QVariant, the same as one that was never set, so
    // callers test isValid.
    EXPECT_FALSE(title->setting("text").isValid());
}

TEST_F(EngineContract, ThumbnailIsTheResourcePictureFittedToTheThumbnailSize)
{
    ComPtr<IClip> clip;
    engine.service->CreateClip(NLEClipDescriptor{NLE_CLIP_VIDEO, movie.get()}, clip.put());
    // Made-up addresses that are never read through. They only need to differ from null, to show
    // that a failed call clears both pointers.
    const BitmapInfoHeader* header = reinterpret_cast<const BitmapInfoHeader*>(1);
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(1);
    EXPECT_EQ(clip->GetThumbnail(&header, &bits), NLE_FAIL);
    EXPECT_EQ(header, nullptr);
    EXPECT_EQ(bits, nullptr);

    QImage red(160, 90, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The cast is not checked at run time: it relies on makeResource giving an
    // engine::MediaResource.
    static_cast<engine::MediaResource*>(movie.get())->setThumbnail(red);
    ASSERT_EQ(clip->SetThumbnailSize(80, 60), NLE_OK);
    ASSERT_EQ(clip->GetThumbnail(&header, &bits), NLE_OK);
    EXPECT_EQ(header->width, 80);
    EXPECT_EQ(header->height, 60);
    EXPECT_EQ(header->bitCount, 32);
    // Four bytes per pixel and no padding: 80 x 60 x 4 = 19,200 bytes.
    EXPECT_EQ(header->sizeImage, 80u * 60u * 4u);
    const QImage picture = engine::Bitmap::toImage(header, bits, header->sizeImage);
    // 160 x 90 fitted into 80 x 60 becomes 80 x 45, which leaves 15 rows for the two bars. Row 30
    // lies well inside the picture and row 1 inside the upper bar.
    EXPECT_EQ(picture.pixelColor(40, 30), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(40, 1), QColor(Qt::black));  // 16:9 in 4:3: bars above and below
    // Row 30, column 40 in memory: 4 x (30 x 80 + 40) = 9760 bytes in. The bytes run blue, green,
    // red, alpha, so opaque red reads 0, 0, 255, 255.
    const uint8_t* centre = bits + std::ptrdiff_t{4} * (30 * 80 + 40);
    EXPECT_EQ((std::vector<int>{centre[0], centre[1], centre[2], centre[3]}), (std::vector<int>{0, 0, 255, 255}));
    // One byte less than the header calls for gives a null image instead of a read past the end.
    EXPECT_TRUE(engine::Bitmap::toImage(header, bits, header->sizeImage - 1).isNull());

    // Rows run bottom-up: a picture red above and blue below comes out the same way round.
    QImage halves(40, 30, QImage::Format_ARGB32);
    halves.fill(Qt::red);
    for (int y = 15; y < 30; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(halves.scanLine(y)), 40, qRgb(0, 0, 255));
    static_cast<engine::MediaResource*>(movie.get())->setThumbnail(halves);
    // The same size as the picture, so there is no scaling and there are no bars, and the colours
    // can be compared exactly.
    ASSERT_EQ(clip->SetThumbnailSize(40, 30), NLE_OK);
    ASSERT_EQ(clip->GetThumbnail(&header, &bits), NLE_OK);
    // The first pixel in memory belongs to the bottom row, which is blue; toImage turns the rows
    // round again, so red is back on top.
    EXPECT_EQ(reinterpret_cast<const QRgb*>(bits)[0], qRgb(0, 0, 255));
    const QImage upright = engine::Bitmap::toImage(header, bits, header->sizeImage);
    EXPECT_EQ(upright.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(upright.pixel(0, 29), qRgb(0, 0, 255));
    EXPECT_EQ(clip->SetThumbnailSize(0, 60), NLE_INVALID_ARG);
}

TEST_F(EngineContract, EveryChangeMovesTheRevisionAndReadersSeeWholeStates)
{
    auto* program = dynamic_cast<engine::Program*>(engine.program.get());
    ComPtr<ITrack> track = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    // Read after the track is added, so the rise below is due to the clip and not to the track.
    uint64_t revision = program->revision();
    ComPtr<IClip> clip = engine.addClip(track.get(), NLE_CLIP_VIDEO, movie.get(), 0);
    EXPECT_GT(program->revision(), revision);
    revision = program->revision();
    clip->SetSourceEnd(4000);
    EXPECT_GT(program->revision(), revision);
    revision = program->revision();
    int64_t ignored = 0;
    // Reading must leave the revision alone, or anything that watches it would see a change each
    // time it looked.
    clip->GetSourceEnd(&ignored);
    EXPECT_EQ(program->revision(), revision);
    // Setting a time to what it is changes nothing, so the revision stays.
    int64_t start = -1;
    clip->GetSourceStart(&start);
    EXPECT_EQ(clip->SetSourceEnd(4000), NLE_OK);
    EXPECT_EQ(clip->SetSourceStart(start), NLE_OK);
    EXPECT_EQ(program->revision(), revision);
    clip->SetSourceStart(start + 40);
    EXPECT_GT(program->revision(), revision);
    revision = program->revision();

    // A reader that holds the lock sees the track's clip count and the timeline length agree:
    // every clip added is 1000 ms long and laid end to end.
    std::atomic<bool> stop{false};
    std::atomic<int> inconsistent{0};
    // At level 2 this track sorts behind the one at level 0, which is why the reader finds it at
    // the back of the group's list.
    ComPtr<ITrack> busy = engine.addTrack(true, NLE_TRACK_PIP, 2);
    std::thread reader([&] {
        while (!stop) {
            // Held over both reads. Without it a clip could be added after the count and before
            // the end is read, and the two would disagree though the program is sound.
            const auto lock = program->lock();
            int32_t count = 0;
            busy->GetClipCount(&count);
            const int64_t end = program->videoGroup()->tracks().back()->end();
            // Counts mismatches in an atomic and leaves the verdict to the main thread. An empty
            // track passes too, with 0 clips and an end of 0.
            if (end != int64_t(count) * 1000)
                ++inconsistent;
        }
    });
    for (int i = 0; i < 300; ++i) {
        // Keeps each addition whole for the reader. The engine calls below run while this thread
        // already holds the lock, so they must not block on it.
        const auto lock = program->lock();
        ComPtr<IClip> piece;
        engine.service->CreateClip(NLEClipDescriptor{NLE_CLIP_PIP_IMAGE, nullptr}, piece.put());
        // Shortened from the default 5000 ms before it goes on the track; at full length the track
        // would end 4000 ms too late for its count.
        piece->SetSourceEnd(1000);
        // Clip i ends at (i + 1) x 1000, the count times 1000: after the third clip, placed at
        // 2000, the end is 3000.
        busy->AddClip(piece.get(), int64_t(i) * 1000);
    }
    // The reader loops until it sees this flag, so it has to be set before the join or the join
    // would never return.
    stop = true;
    reader.join();
    EXPECT_EQ(inconsistent, 0);
}

TEST(EngineFactories, FontLibraryListsFamiliesIntoBoundedBuffers)
{
    ComPtr<IFontLibrary> fonts;
    ASSERT_EQ(GetFontLibrary(fonts.put()), NLE_OK);
    // Needs at least one font family on the machine that runs the tests, since the calls below
    // read family 0.
    ASSERT_GT(fonts->GetFamilyCount(), 0);
    wchar_t name[512];
    ASSERT_EQ(fonts->GetFamilyName(0, name, 512), NLE_OK);
    EXPECT_FALSE(stringWithWCharString(name).isEmpty());
    // A length of 1 has room for the terminator alone. The call fails and empties the buffer, so
    // neither a cut-off name nor the one from the call before is left in it.
    EXPECT_EQ(fonts->GetFamilyName(0, name, 1), NLE_FAIL);
    EXPECT_EQ(name[0], L'\0');
    // The count itself is the first index past the end.
    EXPECT_EQ(fonts->GetFamilyName(fonts->GetFamilyCount(), name, 512), NLE_OUT_OF_RANGE);
    EXPECT_EQ(CreateServiceInstance(nullptr), NLE_INVALID_ARG);
}

TEST(EngineSetup, StartUpCallsKeepWhatTheyAreGiven)
{
    const QString cache = testsupport::makeScratchFolder("setup") + "/fonts/cache";
    // The wide string is a temporary that is gone after this statement, so the engine has to keep
    // its own copy for the read below to match. The call also makes the folder, with its missing
    // parents.
    EXPECT_EQ(SetFontCachePath(getWCharString(cache).c_str()), NLE_OK);
    EXPECT_TRUE(QDir(cache).exists());
    EXPECT_EQ(engine::EngineSetup::fontCachePath(), cache);
    // The path is kept as given and read back unchanged. These settings are reached without any
    // object, so they outlast this test within the process.
    EXPECT_EQ(SetAppPath(L"/opt/editor/bin"), NLE_OK);
    EXPECT_EQ(engine::EngineSetup::appPath(), QStringLiteral("/opt/editor/bin"));
    EXPECT_EQ(SetResourcePath(L"/opt/editor/share/dravonix-video-editor/resources"), NLE_OK);
    EXPECT_EQ(engine::EngineSetup::resourcePath(), QStringLiteral("/opt/editor/share/dravonix-video-editor/resources"));
    EXPECT_EQ(SetResourcePath(nullptr), NLE_INVALID_ARG);
    EXPECT_EQ(setDocmentPath(L"/home/user/Movies/trip.nle"), NLE_OK);
    EXPECT_EQ(engine::EngineSetup::documentPath(), QStringLiteral("/home/user/Movies/trip.nle"));
    EXPECT_EQ(setDocmentPath(nullptr), NLE_INVALID_ARG);
    EXPECT_EQ(TQLogInit(0, 1, 0, 0), NLE_OK);
    EXPECT_EQ(FCInitPlugins(), NLE_OK);
    // A profile that cannot be found is an error, unlike the font cache folder, which is made when
    // it is missing.
    EXPECT_EQ(SetCOMProfile("/nonexistent/macoscom.xml"), NLE_FILE_ERROR);
    const QString profile = testsupport::makeScratchFolder("setup") + "/macoscom.xml";
    // Stops here if the file cannot be written, since the next call would then fail for a reason
    // that has nothing to do with the engine.
    ASSERT_TRUE(testsupport::writeFile(profile, "<components/>"));
    EXPECT_EQ(SetCOMProfile(profile.toUtf8().constData()), NLE_OK);
    EXPECT_EQ(engine::EngineSetup::componentProfilePath(), profile);
}
