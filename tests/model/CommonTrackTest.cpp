// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineFixture.h"

#include "engine/interfaces/INLEService.h"
#include "model/clips/EffectClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"

#include <ostream>

namespace {

// The model class of a clip, by name.
const char* classOf(const CommonClip& clip)
{
    if (dynamic_cast<const VideoClip*>(&clip))
        return "VideoClip";
    if (dynamic_cast<const AudioClip*>(&clip))
        return "AudioClip";
    if (dynamic_cast<const EffectClip*>(&clip))
        return "EffectClip";
    if (dynamic_cast<const TitleClip*>(&clip))
        return "TitleClip";
    if (dynamic_cast<const PIPClip*>(&clip))
        return "PIPClip";
    return "?";
}

struct FactoryCase {
    int trackType;
    int32_t engineKind;
    const char* className;  // nullptr: no clip object
    int clipType;

    friend void PrintTo(const FactoryCase& c, std::ostream* out)
    {
        *out << "track type " << c.trackType << ", engine kind " << c.engineKind;
    }
};

class ClipFactory : public TimelineFixture, public ::testing::WithParamInterface<FactoryCase> {};

}  // namespace

TEST_P(ClipFactory, MakesTheClassAndTypeOfTheTrack)
{
    const FactoryCase& c = GetParam();
    const std::shared_ptr<CommonClip> clip =
        track(c.trackType)->createAutoreleaseClipWithPointer(engineClip(c.engineKind, 1000).get());
    if (!c.className) {
        EXPECT_EQ(clip, nullptr);
        return;
    }
    ASSERT_TRUE(clip);
    EXPECT_STREQ(classOf(*clip), c.className);
    EXPECT_EQ(clip->clipType(), c.clipType);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, ClipFactory,
                         ::testing::Values(FactoryCase{TrackTypeVideo, NLE_CLIP_VIDEO, "VideoClip", ClipTypeVideo},
                                           FactoryCase{TrackTypeVideo, NLE_CLIP_IMAGE, "VideoClip", ClipTypeImage},
                                           FactoryCase{TrackTypeVideo, NLE_CLIP_TRANSITION, nullptr, 0},
                                           FactoryCase{TrackTypeVideo, NLE_CLIP_AUDIO, nullptr, 0},
                                           FactoryCase{TrackTypeEffect, NLE_CLIP_EFFECT, "EffectClip", ClipTypeEffect},
                                           FactoryCase{TrackTypePIP, NLE_CLIP_PIP_VIDEO, "PIPClip", ClipTypePIPVideo},
                                           FactoryCase{TrackTypePIP, NLE_CLIP_PIP_IMAGE, "PIPClip", ClipTypePIPImage},
                                           FactoryCase{TrackTypeTitle, NLE_CLIP_TITLE, "TitleClip", ClipTypeTitle},
                                           FactoryCase{TrackTypeAudio, NLE_CLIP_AUDIO, "AudioClip", ClipTypeAudio},
                                           FactoryCase{TrackTypeRecord, NLE_CLIP_AUDIO, "AudioClip", ClipTypeRecord},
                                           FactoryCase{TrackTypeMusic, NLE_CLIP_AUDIO, "AudioClip", ClipTypeMusic}),
                         [](const ::testing::TestParamInfo<FactoryCase>& info) {
                             return "Track" + std::to_string(info.param.trackType) + "Kind"
                                    + std::to_string(info.param.engineKind);
                         });

TEST_F(TimelineFixture, AnUnknownTrackTypeMakesNoClips)
{
    const std::shared_ptr<CommonTrack> odd =
        CommonTrack::intTrackWithPointer(track(TrackTypeAudio)->trackPointerValue());
    odd->setTrackType(7);
    EXPECT_EQ(odd->createAutoreleaseClipWithPointer(engineClip(NLE_CLIP_AUDIO, 1000).get()), nullptr);
    EXPECT_EQ(CommonTrack::intTrackWithPointer(nullptr), nullptr);
}

TEST_F(TimelineFixture, TheMainTrackIsRebuiltWithSoundsAndTransitions)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 4000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 3000, 4000));
    const auto last = std::static_pointer_cast<VideoClip>(place(ClipTypeImage, 3000, 8000));
    giveTransition(*first, 1000);
    giveTransition(*second, 30);  // cut to length 0 by the layout: it sits at the clip's end
    expectConsistent();

    timeline().initDatasFromNLESevice();
    const ClipList clips = track(TrackTypeVideo)->getAllClips();
    ASSERT_EQ(clips.size(), 3);
    const auto rebuilt = [&](int i) { return std::static_pointer_cast<VideoClip>(clips[i]); };
    EXPECT_TRUE(rebuilt(0)->isSameClip(first.get()));
    EXPECT_EQ(rebuilt(0)->audioClip()->clipPointerValue(), first->audioClip()->clipPointerValue());
    EXPECT_EQ(rebuilt(0)->getTransitionClip(), first->getTransitionClip());
    EXPECT_EQ(rebuilt(1)->getTransitionClip(), second->getTransitionClip());
    EXPECT_EQ(rebuilt(1)->transitionDuration(), 0);
    EXPECT_EQ(rebuilt(2)->clipType(), ClipTypeImage);
    EXPECT_EQ(rebuilt(2)->audioClip(), nullptr);
    EXPECT_FALSE(rebuilt(2)->hasTransition());
    EXPECT_EQ(rebuilt(1)->position(), 3000);
    expectConsistent();
}

TEST_F(TimelineFixture, ClipsAtOneTimeKeepTheirOrderAndAClipEndBelongsToTheNext)
{
    const std::shared_ptr<CommonTrack> music = track(TrackTypeMusic);
    const std::shared_ptr<CommonClip> a = place(ClipTypeMusic, 1000, 2000);
    const std::shared_ptr<CommonClip> b = place(ClipTypeMusic, 500, 2000);
    const std::shared_ptr<CommonClip> c = place(ClipTypeMusic, 1000, 3000);
    const ClipList clips = music->getAllClips();
    ASSERT_EQ(clips.size(), 3);
    EXPECT_EQ(clips[0], a);
    EXPECT_EQ(clips[1], b);
    EXPECT_EQ(music->getClipByPosition(2999), a);
    EXPECT_EQ(music->getClipByPosition(3000), c);
    EXPECT_EQ(music->getClipByPosition(4000), nullptr);
    EXPECT_EQ(music->getClipByPosition(1999), nullptr);
    expectConsistent();
}

namespace {

// Adding and removing on each kind of track, with undo and redo.
class AddAndRemove : public TimelineFixture, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(AddAndRemove, UndoAndRedoKeepModelAndEngineTogether)
{
    const int clipType = GetParam();
    const std::shared_ptr<CommonTrack> target = trackFor(clipType);
    place(clipType, 2000, 0);
    const std::shared_ptr<CommonClip> clip = makeClip(clipType, 3000);

    ASSERT_TRUE(target->addClip(clip, 2000));
    EXPECT_TRUE(clip->focus());
    EXPECT_EQ(enginePosition(target->trackPointerValue(), clip->clipPointerValue()), 2000);
    expectConsistent(ModelConsistency::AnyPIPList);
    undoManager().undo();
    EXPECT_FALSE(target->containsClip(clip.get()));
    EXPECT_EQ(enginePosition(target->trackPointerValue(), clip->clipPointerValue()), -1);
    expectConsistent(ModelConsistency::AnyPIPList);
    undoManager().redo();
    EXPECT_TRUE(target->containsClip(clip.get()));
    expectConsistent(ModelConsistency::AnyPIPList);

    target->resetMovedClips();  // the undone add removed the clip once already
    target->removeClip(clip);
    EXPECT_FALSE(target->containsClip(clip.get()));
    ASSERT_TRUE(target->getNeedMovedClips());
    EXPECT_EQ(target->getNeedMovedClips()->size(), 1);
    expectConsistent(ModelConsistency::AnyPIPList);
    undoManager().undo();
    EXPECT_EQ(target->indexOfClip(clip.get()), 1);
    EXPECT_EQ(clip->position(), 2000);
    expectConsistent(ModelConsistency::AnyPIPList);
    undoManager().redo();
    EXPECT_FALSE(target->containsClip(clip.get()));
    expectConsistent(ModelConsistency::AnyPIPList);
    target->resetMovedClips();
    EXPECT_FALSE(target->getNeedMovedClips());
}

INSTANTIATE_TEST_SUITE_P(EveryClipType, AddAndRemove,
                         ::testing::Values(ClipTypeVideo, ClipTypeImage, ClipTypeAudio, ClipTypeRecord, ClipTypeMusic,
                                           ClipTypeEffect, ClipTypeTitle, ClipTypePIPVideo, ClipTypePIPImage));

TEST_F(TimelineFixture, RemovingAVideoClipTakesItsSoundAndTransitionAlongAndUndoBringsThemBack)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 4000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 4000, 4000));
    giveTransition(*first, 1000);
    ITrack* mainTrack = track(TrackTypeVideo)->trackPointerValue();
    ITrack* sound = track(TrackTypeVideo)->audioITrack();

    track(TrackTypeVideo)->removeClip(first);
    EXPECT_EQ(enginePosition(mainTrack, first->getTransitionClip()), -1);
    EXPECT_EQ(enginePosition(sound, first->audioClip()->clipPointerValue()), -1);
    EXPECT_EQ(second->position(), 0);
    expectConsistent();

    undoManager().undo();
    EXPECT_EQ(enginePosition(mainTrack, first->getTransitionClip()), 3000);
    EXPECT_EQ(enginePosition(sound, first->audioClip()->clipPointerValue()), 0);
    EXPECT_EQ(second->position(), 3000);
    expectConsistent();
}

TEST_F(TimelineFixture, AClipOffTheTrackKeepsItsTransitionUntilItIsAdded)
{
    place(ClipTypeVideo, 4000);
    const std::shared_ptr<VideoClip> clip = videoClip(3000);
    giveTransition(*clip, 1000);
    expectConsistent();
    ASSERT_TRUE(track(TrackTypeVideo)->addClip(clip, 0));
    EXPECT_EQ(enginePosition(track(TrackTypeVideo)->trackPointerValue(), clip->getTransitionClip()), 2000);
    EXPECT_EQ(clip->position(), 0);
    expectConsistent();
}

TEST_F(TimelineFixture, AClipOnTheTrackOrOneTheEngineRefusesIsNotAdded)
{
    const std::shared_ptr<CommonClip> clip = place(ClipTypeAudio, 1000, 500);
    EXPECT_FALSE(track(TrackTypeAudio)->addClip(clip, 3000));
    EXPECT_FALSE(track(TrackTypeAudio)->addClip(nullptr, 0));
    EXPECT_EQ(clip->position(), 500);
    track(TrackTypeMusic)->removeClip(clip);  // not on that track: ignored
    EXPECT_FALSE(track(TrackTypeMusic)->getNeedMovedClips());

    const std::shared_ptr<CommonClip> early = makeClip(ClipTypeMusic, 1000);
    ASSERT_TRUE(track(TrackTypeMusic)->addClip(early, -700));
    EXPECT_EQ(early->position(), 0);
    expectConsistent();
}

TEST_F(TimelineFixture, FocusListsNameAClipOnce)
{
    const std::shared_ptr<CommonTrack> main = track(TrackTypeVideo);
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 4000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 4000, 4000));
    timeline().resetAllFocusClips();
    EXPECT_TRUE(main->focusClips().isEmpty());

    first->setFocus(true);
    first->setTransFocus(true);
    second->setTransFocus(true);
    EXPECT_EQ(main->focusClips(), (ClipList{first, second}));
}

TEST_F(TimelineFixture, MainTrackCopiesAreLaidEndToEnd)
{
    const std::shared_ptr<CommonTrack> main = track(TrackTypeVideo);
    const auto a = place(ClipTypeVideo, 2000);
    place(ClipTypeVideo, 1000, 2000);
    const auto c = place(ClipTypeImage, 3000, 3000);
    timeline().resetAllFocusClips();
    a->setFocus(true);
    c->setFocus(true);
    main->copyFocusClips();
    ASSERT_TRUE(main->getCopiedClips());
    const ClipList copies = *main->getCopiedClips();
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0]->position(), 0);
    EXPECT_EQ(copies[1]->position(), 2000);
    EXPECT_EQ(copies[1]->clipType(), ClipTypeImage);

    timeline().resetAllFocusClips();
    track(TrackTypeMusic)->copyFocusClips();
    ASSERT_TRUE(track(TrackTypeMusic)->getCopiedClips());
    EXPECT_TRUE(track(TrackTypeMusic)->getCopiedClips()->isEmpty());
    main->resetCopiedClips();
    EXPECT_FALSE(main->getCopiedClips());
}

TEST_F(TimelineFixture, LinkingAndUnlinkingASoundIsUndoable)
{
    const std::shared_ptr<CommonTrack> main = track(TrackTypeVideo);
    const auto video = std::static_pointer_cast<VideoClip>(place(ClipTypeVideo, 3000));
    const std::shared_ptr<AudioClip> sound = video->audioClip();

    main->removeAudioOfVideoClip(video);
    EXPECT_EQ(video->audioClip(), nullptr);
    expectConsistent();
    undoManager().undo();
    EXPECT_EQ(video->audioClip(), sound);
    EXPECT_EQ(enginePosition(main->audioITrack(), sound->clipPointerValue()), 0);
    expectConsistent();
    undoManager().redo();
    EXPECT_EQ(video->audioClip(), nullptr);
    expectConsistent();

    main->addAudioClip(sound, video);
    EXPECT_TRUE(video->focus());
    EXPECT_EQ(video->audioClip(), sound);
    expectConsistent();
}

TEST_F(TimelineFixture, TracksSwitchOnAndOff)
{
    const std::shared_ptr<CommonTrack> title = track(TrackTypeTitle);
    EXPECT_TRUE(title->isEnabled());
    title->setEnable(false);
    EXPECT_FALSE(title->isEnabled());
}
