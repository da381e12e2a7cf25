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
    const auto on = [](ITrack* track) {
        bool enabled = false;
        return track->GetEnabled(&enabled) == NLE_OK && enabled;
    };
    std::vector<bool> result;
    const std::shared_ptr<CommonTrack> main = timeline.CommonTrackByType(TrackTypeVideo, 0);
    result.push_back(on(main->trackPointerValue()));
    result.push_back(on(main->audioITrack()));
    for (const int type :
         {TrackTypeEffect, TrackTypePIP, TrackTypeTitle, TrackTypeAudio, TrackTypeRecord, TrackTypeMusic})
        result.push_back(on(timeline.CommonTrackByType(type, 0)->trackPointerValue()));
    return result;
}

// A 2000 ms sound clip at 0 slowed to half speed (4000 ms), with two more clips of its track.
struct SpeedCase {
    const char* name;
    int clipType;
    int64_t next;
    int64_t last;
    const char* spansAfter;

    friend void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }
};

class SpeedUpkeep : public EditFixture, public ::testing::WithParamInterface<SpeedCase> {};

}  // namespace

TEST_F(EditFixture, TrackSwitchesReachTheEngineTrack)
{
    EXPECT_TRUE(timeline().isTrackEnableByTrackType(TrackTypeTitle, 0));
    timeline().setTrackEnable(false, TrackTypeTitle, 0);
    EXPECT_FALSE(timeline().isTrackEnableByTrackType(TrackTypeTitle, 0));
    EXPECT_EQ(switches(), (std::vector<bool>{true, true, true, true, false, true, true, true}));

    timeline().setTrackEnable(false, TrackTypePIP, 5);  // no such track: nothing
    EXPECT_FALSE(timeline().isTrackEnableByTrackType(TrackTypePIP, 5));
    EXPECT_FALSE(timeline().isTrackEnableByTrackType(9, 0));
    timeline().setTrackEnable(true, TrackTypeTitle, 0);
    EXPECT_TRUE(timeline().isTrackEnableByTrackType(TrackTypeTitle, 0));
}

TEST_F(EditFixture, TheSoundSwitchLeavesThePictureTracksOn)
{
    timeline().enableSound(false);
    EXPECT_EQ(switches(), (std::vector<bool>{true, false, true, true, true, false, false, false}));
    timeline().enableSound(true);
    EXPECT_EQ(switches(), std::vector<bool>(8, true));
}

TEST_F(EditFixture, DetachingPutsTheSoundOnTheAudioTrackByTheInsertRule)
{
    place(ClipTypeVideo, 4000);
    const auto video = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 2000, 4000));
    const auto sound = video->audioClip();
    sound->setAudioVolume(50);
    sound->setFadeIn(300);
    place(ClipTypeAudio, 3000, 3000);
    focusOnly({video});
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    asOneAction([&] { EXPECT_TRUE(timeline().detachAudioFromSelectedVideoClip()); });
    EXPECT_EQ(spans(TrackTypeAudio), "3000-4000 4000-6000 6000-8000");
    EXPECT_TRUE(track(TrackTypeAudio)->containsClip(sound.get()));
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
    const auto image = place(ClipTypeImage, 2000);
    const auto video = place(ClipTypeVideo, 2000, 2000);
    const auto silent = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 2000, 4000));
    track(TrackTypeVideo)->removeAudioOfVideoClip(silent);
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    for (const ClipList& focused : {ClipList{}, ClipList{image}, ClipList{silent}, ClipList{image, video}}) {
        timeline().resetAllFocusClips();
        for (const std::shared_ptr<CommonClip>& clip : focused)
            clip->setFocus(true);
        EXPECT_FALSE(timeline().detachAudioFromSelectedVideoClip());
    }
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_P(SpeedUpkeep, PushesTheClipsTheSlowerClipNowOverlaps)
{
    const SpeedCase& c = GetParam();
    const auto slowed = std::static_pointer_cast<AudioClip>(place(c.clipType, 2000, 0));
    place(c.clipType, 1000, c.next);
    place(c.clipType, 1000, c.last);
    place(c.clipType == ClipTypeAudio ? ClipTypeMusic : ClipTypeAudio, 1000, 3000);  // another track: stays
    undoManager().removeAllActions();
    const SavedProject before(timeline());

    asOneAction([&] { slowed->setSpeedValue(0.5); });
    EXPECT_EQ(spans(*trackFor(c.clipType)), c.spansAfter);
    expectConsistent();
    expectUndoAndRedo(before, SavedProject(timeline()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedUpkeep,
    ::testing::Values(SpeedCase{"NextOverlapped", ClipTypeMusic, 3000, 8000, "0-4000 4000-5000 9000-10000"},
                      SpeedCase{"NextClear", ClipTypeMusic, 5000, 8000, "0-4000 5000-6000 8000-9000"},
                      SpeedCase{"NextAtTheNewEnd", ClipTypeRecord, 4000, 8000, "0-4000 4000-5000 8000-9000"},
                      SpeedCase{"NextAtTheSameStart", ClipTypeAudio, 0, 1500, "0-4000 4000-5000 5500-6500"}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });
