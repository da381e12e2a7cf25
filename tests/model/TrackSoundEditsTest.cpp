// SPDX-License-Identifier: GPL-3.0-or-later
// Track switches, the sound switch, detaching a video clip's sound and the upkeep of the sound
// tracks after a speed change.

#include "EditFixture.h"

#include <ostream>
#include <vector>

namespace {

// The engine's switch of every track: main video, its linked sound, effect, the first
// picture-in-picture track, title, audio, record, music.
std::vector<bool> switches()
{
    const CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    // A track that fails to answer counts as off, so an error cannot pass for an enabled track.
    const auto on = [](ITrack* track) {
        bool enabled = false;
        return track->GetEnabled(&enabled) == NLE_OK && enabled;
    };
    std::vector<bool> result;
    const std::shared_ptr<CommonTrack> main = timeline.CommonTrackByType({TrackType::Video, 0});
    result.push_back(on(main->trackPointerValue()));
    // The main track has a second engine track for linked sound, which no track type reaches.
    result.push_back(on(main->audioITrack()));
    // This order fixes the positions in the expected lists: title is index 4, audio, record and
    // music are 5 to 7.
    for (const TrackType type :
         {TrackType::Effect, TrackType::PIP, TrackType::Title, TrackType::Audio, TrackType::Record, TrackType::Music})
        result.push_back(on(timeline.CommonTrackByType({type, 0})->trackPointerValue()));
    return result;
}

// A 2000 ms sound clip at 0 slowed to half speed (4000 ms), with two more clips of its track.
struct SpeedCase {
    // `next` and `last` are the starts of the two further clips, each 1000 ms long; `spansAfter`
    // lists the whole track once the speed has changed.
    const char* name;
    ClipType clipType;
    int64_t next;
    int64_t last;
    const char* spansAfter;

    friend void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }
};

// EditFixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class SpeedUpkeep : public EditFixture, public ::testing::WithParamInterface<SpeedCase> {};

}  // namespace

TEST_F(EditFixture, TrackSwitchesReachTheEngineTrack)
{
    EXPECT_TRUE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));
    timeline().setTrackEnable(false, {TrackType::Title, 0});
    EXPECT_FALSE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));
    EXPECT_EQ(switches(), (std::vector<bool>{true, true, true, true, false, true, true, true}));

    timeline().setTrackEnable(false, {TrackType::PIP, 5});  // no such track: nothing
    // A missing track reads as off, and asking for it is not an error.
    EXPECT_FALSE(timeline().isTrackEnableByTrackType({TrackType::PIP, 5}));
    EXPECT_FALSE(timeline().isTrackEnableByTrackType({static_cast<TrackType>(9), 0}));  // no such track type
    timeline().setTrackEnable(true, {TrackType::Title, 0});
    EXPECT_TRUE(timeline().isTrackEnableByTrackType({TrackType::Title, 0}));
}

TEST_F(EditFixture, TheSoundSwitchLeavesThePictureTracksOn)
{
    timeline().enableSound(false);
    // Off are the main track's linked sound at index 1 and the three sound tracks at the end.
    EXPECT_EQ(switches(), (std::vector<bool>{true, false, true, true, true, false, false, false}));
    timeline().enableSound(true);
    EXPECT_EQ(switches(), std::vector<bool>(8, true));
}

TEST_F(EditFixture, DetachingPutsTheSoundOnTheAudioTrackByTheInsertRule)
{
    place(ClipType::Video, 4000);
    const auto video = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 2000, 4000));
    // Fetched before detaching, because the video no longer gives access to it afterwards.
    const auto sound = video->audioClip();
    sound->setAudioVolume(50);
    sound->setFadeIn(300);
    place(ClipType::Audio, 3000, 3000);
    focusOnly({video});
    // Placing and preparing clips may leave undo steps; clearing them leaves the detaching as the
    // only one to undo.
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    asOneAction([&] { EXPECT_TRUE(timeline().detachAudioFromSelectedVideoClip()); });
    // The sound covers 4000 to 6000, inside the audio clip from 3000 to 6000. That clip is cut at
    // 4000, and its remaining 2000 ms move behind the sound, to 6000-8000.
    EXPECT_EQ(spans(TrackType::Audio), "3000-4000 4000-6000 6000-8000");
    // The very same clip object moves over, which is why its volume, fade and times are still
    // there.
    EXPECT_TRUE(track(TrackType::Audio)->containsClip(sound.get()));
    EXPECT_EQ(video->audioClip(), nullptr);
    EXPECT_FALSE(video->focus());
    EXPECT_EQ(sound->clipTimes(), (ClipTimes{0, 2000, 4000}));
    EXPECT_EQ(sound->getAudioVolume(), 50);
    EXPECT_EQ(sound->getFadeIn(), 300);
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

TEST_F(EditFixture, DetachingNeedsOneFocusedVideoClipWithSound)
{
    const auto image = place(ClipType::Image, 2000);
    const auto video = place(ClipType::Video, 2000, 2000);
    const auto silent = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 2000, 4000));
    track(TrackType::Video)->removeAudioOfVideoClip(silent);
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    // Nothing focused, a clip that is no video, a video without sound, and two clips at once: each
    // must be refused.
    for (const ClipList& focused : {ClipList{}, ClipList{image}, ClipList{silent}, ClipList{image, video}}) {
        timeline().resetAllFocusClips();
        for (const std::shared_ptr<CommonClip>& clip : focused)
            clip->setFocus(true);
        EXPECT_FALSE(timeline().detachAudioFromSelectedVideoClip());
    }
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    // A refusal must not leave an empty undo step behind, which the cleared history makes visible.
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_P(SpeedUpkeep, PushesTheClipsTheSlowerClipNowOverlaps)
{
    const SpeedCase& c = GetParam();
    const auto slowed = std::static_pointer_cast<AudioClip>(place(c.clipType, 2000, 0));
    place(c.clipType, 1000, c.next);
    place(c.clipType, 1000, c.last);
    place(c.clipType == ClipType::Audio ? ClipType::Music : ClipType::Audio, 1000, 3000);  // another track: stays
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    // Half speed doubles the length: 2000 / 0.5 = 4000 ms, so the clip now ends at 4000.
    asOneAction([&] { slowed->setSpeedValue(0.5); });
    EXPECT_EQ(spans(*trackFor(c.clipType)), c.spansAfter);
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

// If the next clip is overlapped, it moves to 4000 and the last one moves by the same amount: 3000
// to 4000 takes 8000 to 9000, and 0 to 4000 takes 1500 to 5500. A clip that starts exactly at 4000
// only touches the new end, so nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedUpkeep,
    ::testing::Values(SpeedCase{"NextOverlapped", ClipType::Music, 3000, 8000, "0-4000 4000-5000 9000-10000"},
                      SpeedCase{"NextClear", ClipType::Music, 5000, 8000, "0-4000 5000-6000 8000-9000"},
                      SpeedCase{"NextAtTheNewEnd", ClipType::Record, 4000, 8000, "0-4000 4000-5000 8000-9000"},
                      SpeedCase{"NextAtTheSameStart", ClipType::Audio, 0, 1500, "0-4000 4000-5000 5500-6500"}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });
