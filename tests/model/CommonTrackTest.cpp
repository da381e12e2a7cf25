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
    // The first cast that fits wins, so a class derived from another one in this chain has to be
    // tested before its base.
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
    // No row of the factory table expects this text, so a class missing from the chain above fails
    // the comparison instead of passing for another.
    return "?";
}

// One row of the factory test: a track type, the kind of engine clip handed to it, and the model
// clip that must come out.
struct FactoryCase {
    TrackType trackType;
    int32_t engineKind;
    const char* className;  // nullptr: no clip object
    // Read only when className is set; the rows that expect no clip object just fill it with
    // Video.
    ClipType clipType;

    // GoogleTest finds this by argument-dependent lookup and uses it to name the row in failure
    // messages; without it the struct would be printed as raw bytes.
    friend void PrintTo(const FactoryCase& c, std::ostream* out)
    {
        *out << "track type " << toStored(c.trackType) << ", engine kind " << c.engineKind;
    }
};

// TimelineFixture supplies the test base class and the project, and WithParamInterface adds only
// GetParam().
class ClipFactory : public TimelineFixture, public ::testing::WithParamInterface<FactoryCase> {};

}  // namespace

TEST_P(ClipFactory, MakesTheClassAndTypeOfTheTrack)
{
    const FactoryCase& c = GetParam();
    // The temporary that engineClip returns lives to the end of this statement, so the raw pointer
    // stays valid for the whole call.
    const std::shared_ptr<CommonClip> clip =
        track(c.trackType)->createAutoreleaseClipWithPointer(engineClip(c.engineKind, 1000).get());
    // Rows without a class name end here, before the lines below would dereference a null clip.
    if (!c.className) {
        EXPECT_EQ(clip, nullptr);
        return;
    }
    ASSERT_TRUE(clip);
    EXPECT_STREQ(classOf(*clip), c.className);
    EXPECT_EQ(clip->clipType(), c.clipType);
}

// The track decides as much as the engine kind does: NLE_CLIP_AUDIO becomes an Audio, Record or
// Music clip on those three tracks and nothing at all on the video track.
INSTANTIATE_TEST_SUITE_P(
    EveryTrack, ClipFactory,
    ::testing::Values(FactoryCase{TrackType::Video, NLE_CLIP_VIDEO, "VideoClip", ClipType::Video},
                      FactoryCase{TrackType::Video, NLE_CLIP_IMAGE, "VideoClip", ClipType::Image},
                      FactoryCase{TrackType::Video, NLE_CLIP_TRANSITION, nullptr, ClipType::Video},
                      FactoryCase{TrackType::Video, NLE_CLIP_AUDIO, nullptr, ClipType::Video},
                      FactoryCase{TrackType::Effect, NLE_CLIP_EFFECT, "EffectClip", ClipType::Effect},
                      FactoryCase{TrackType::PIP, NLE_CLIP_PIP_VIDEO, "PIPClip", ClipType::PIPVideo},
                      FactoryCase{TrackType::PIP, NLE_CLIP_PIP_IMAGE, "PIPClip", ClipType::PIPImage},
                      FactoryCase{TrackType::Title, NLE_CLIP_TITLE, "TitleClip", ClipType::Title},
                      FactoryCase{TrackType::Audio, NLE_CLIP_AUDIO, "AudioClip", ClipType::Audio},
                      FactoryCase{TrackType::Record, NLE_CLIP_AUDIO, "AudioClip", ClipType::Record},
                      FactoryCase{TrackType::Music, NLE_CLIP_AUDIO, "AudioClip", ClipType::Music}),
    [](const ::testing::TestParamInfo<FactoryCase>& info) {
        // GoogleTest wants unique names of letters, digits and underscores. Track type and engine
        // kind together are unique here, while the track type alone repeats for the video and
        // picture-in-picture rows.
        return "Track" + std::to_string(toStored(info.param.trackType)) + "Kind"
               + std::to_string(info.param.engineKind);
    });

TEST_F(TimelineFixture, AnUnknownTrackTypeMakesNoClips)
{
    // Built on the engine track of the audio track, a real one, so the type set below is the only
    // odd thing about it.
    const std::shared_ptr<CommonTrack> odd =
        CommonTrack::intTrackWithPointer(track(TrackType::Audio)->trackPointerValue());
    odd->setTrackType(static_cast<TrackType>(7));  // a number that is no track type
    // The same engine kind does give a clip on an Audio track, as the factory table shows, so the
    // null result comes from the track type alone.
    EXPECT_EQ(odd->createAutoreleaseClipWithPointer(engineClip(NLE_CLIP_AUDIO, 1000).get()), nullptr);
    EXPECT_EQ(CommonTrack::intTrackWithPointer(nullptr), nullptr);
}

// Builds a main track with one full transition, one of length 0 and an image, reads it all back
// from the engine and compares the result with the clips placed before.
TEST_F(TimelineFixture, TheMainTrackIsRebuiltWithSoundsAndTransitions)
{
    // The cast holds because the main track makes VideoClip objects for videos and images alike.
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000, 4000));
    const auto last = std::static_pointer_cast<VideoClip>(place(ClipType::Image, 3000, 8000));
    giveTransition(*first, 1000);
    giveTransition(*second, 30);  // cut to length 0 by the layout: it sits at the clip's end
    expectConsistent();

    timeline().initDatasFromNLESevice();
    const ClipList clips = track(TrackType::Video)->getAllClips();
    ASSERT_EQ(clips.size(), 3);
    const auto rebuilt = [&](int i) { return std::static_pointer_cast<VideoClip>(clips[i]); };
    // The old model clips are compared through isSameClip and engine pointers, not by model
    // pointer, because the rebuild may hand out other objects for the same engine clips.
    EXPECT_TRUE(rebuilt(0)->isSameClip(first.get()));
    EXPECT_EQ(rebuilt(0)->audioClip()->clipPointerValue(), first->audioClip()->clipPointerValue());
    EXPECT_EQ(rebuilt(0)->getTransitionClip(), first->getTransitionClip());
    EXPECT_EQ(rebuilt(1)->getTransitionClip(), second->getTransitionClip());
    // A transition of length 0 still exists: its engine clip is found again above, and only its
    // duration is 0.
    EXPECT_EQ(rebuilt(1)->transitionDuration(), 0);
    EXPECT_EQ(rebuilt(2)->clipType(), ClipType::Image);
    EXPECT_EQ(rebuilt(2)->audioClip(), nullptr);
    EXPECT_FALSE(rebuilt(2)->hasTransition());
    // A transition overlaps the two clips it joins: the first clip ends at 4000 and its transition
    // takes 1000, so the second starts at 3000 although it was placed at 4000.
    EXPECT_EQ(rebuilt(1)->position(), 3000);
    expectConsistent();
}

// The clips span 2000-3000, 2000-2500 and 3000-4000. Equal starts keep the order of adding, and a
// clip covers its start but not its end.
TEST_F(TimelineFixture, ClipsAtOneTimeKeepTheirOrderAndAClipEndBelongsToTheNext)
{
    const std::shared_ptr<CommonTrack> music = track(TrackType::Music);
    const std::shared_ptr<CommonClip> a = place(ClipType::Music, 1000, 2000);
    const std::shared_ptr<CommonClip> b = place(ClipType::Music, 500, 2000);
    const std::shared_ptr<CommonClip> c = place(ClipType::Music, 1000, 3000);
    const ClipList clips = music->getAllClips();
    ASSERT_EQ(clips.size(), 3);
    EXPECT_EQ(clips[0], a);
    EXPECT_EQ(clips[1], b);
    // The second clip has ended at 2500, so only the first covers 2999; this does not settle which
    // of two overlapping clips would be found.
    EXPECT_EQ(music->getClipByPosition(2999), a);
    EXPECT_EQ(music->getClipByPosition(3000), c);
    EXPECT_EQ(music->getClipByPosition(4000), nullptr);
    EXPECT_EQ(music->getClipByPosition(1999), nullptr);
    expectConsistent();
}

namespace {

// Adding and removing on each kind of track, with undo and redo.
class AddAndRemove : public TimelineFixture, public ::testing::WithParamInterface<ClipType> {};

}  // namespace

// Runs add, undo, redo, remove, undo, redo on one track and compares model and engine after each
// step.
TEST_P(AddAndRemove, UndoAndRedoKeepModelAndEngineTogether)
{
    const ClipType clipType = GetParam();
    const std::shared_ptr<CommonTrack> target = trackFor(clipType);
    // A clip ahead of the tested one, so that undoing the removal has to restore index 1 and
    // position 2000 and not merely the front of the track.
    place(clipType, 2000, 0);
    const std::shared_ptr<CommonClip> clip = makeClip(clipType, 3000);

    ASSERT_TRUE(target->addClip(clip, 2000));
    EXPECT_TRUE(clip->focus());
    EXPECT_EQ(enginePosition(target->trackPointerValue(), clip->clipPointerValue()), 2000);
    // The edits here go straight to the track and do not call autoAdjustPIPTracks(), so the check
    // is told to accept the list of picture-in-picture tracks as it stands.
    expectConsistent(ModelConsistency::AnyPIPList);
    undoManager().undo();
    EXPECT_FALSE(target->containsClip(clip.get()));
    // enginePosition gives -1 for a clip that is not on the engine track.
    EXPECT_EQ(enginePosition(target->trackPointerValue(), clip->clipPointerValue()), -1);
    expectConsistent(ModelConsistency::AnyPIPList);
    undoManager().redo();
    EXPECT_TRUE(target->containsClip(clip.get()));
    expectConsistent(ModelConsistency::AnyPIPList);

    target->resetMovedClips();  // the undone add removed the clip once already
    target->removeClip(clip);
    EXPECT_FALSE(target->containsClip(clip.get()));
    // A removal records the clip among the moved ones. The list is absent, not empty, before the
    // first removal and again after resetMovedClips(), hence the test for presence before its size
    // is read.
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

// Video and Image share the main track but are run apart, since an image has no sound clip to be
// added and removed with it.
INSTANTIATE_TEST_SUITE_P(EveryClipType, AddAndRemove,
                         ::testing::Values(ClipType::Video, ClipType::Image, ClipType::Audio, ClipType::Record,
                                           ClipType::Music, ClipType::Effect, ClipType::Title, ClipType::PIPVideo,
                                           ClipType::PIPImage));

TEST_F(TimelineFixture, RemovingAVideoClipTakesItsSoundAndTransitionAlongAndUndoBringsThemBack)
{
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000, 4000));
    giveTransition(*first, 1000);
    // Clips and transitions of the main track sit on one engine track and the sounds on another,
    // so both have to be looked at.
    ITrack* mainTrack = track(TrackType::Video)->trackPointerValue();
    ITrack* sound = track(TrackType::Video)->audioITrack();

    track(TrackType::Video)->removeClip(first);
    // The removed clip still holds its transition and its sound, which is why they can be asked
    // for here and put back by the undo.
    EXPECT_EQ(enginePosition(mainTrack, first->getTransitionClip()), -1);
    EXPECT_EQ(enginePosition(sound, first->audioClip()->clipPointerValue()), -1);
    EXPECT_EQ(second->position(), 0);
    expectConsistent();

    undoManager().undo();
    // Back at the end of the first clip: 4000 - 1000 = 3000, which is also where the second clip
    // starts again.
    EXPECT_EQ(enginePosition(mainTrack, first->getTransitionClip()), 3000);
    EXPECT_EQ(enginePosition(sound, first->audioClip()->clipPointerValue()), 0);
    EXPECT_EQ(second->position(), 3000);
    expectConsistent();
}

TEST_F(TimelineFixture, AClipOffTheTrackKeepsItsTransitionUntilItIsAdded)
{
    place(ClipType::Video, 4000);
    const std::shared_ptr<VideoClip> clip = videoClip(3000);
    giveTransition(*clip, 1000);
    expectConsistent();
    ASSERT_TRUE(track(TrackType::Video)->addClip(clip, 0));
    // The transition ends with its clip, so it starts at 3000 - 1000 = 2000 once the clip lies at
    // 0.
    EXPECT_EQ(enginePosition(track(TrackType::Video)->trackPointerValue(), clip->getTransitionClip()), 2000);
    EXPECT_EQ(clip->position(), 0);
    expectConsistent();
}

TEST_F(TimelineFixture, AClipOnTheTrackOrOneTheEngineRefusesIsNotAdded)
{
    const std::shared_ptr<CommonClip> clip = place(ClipType::Audio, 1000, 500);
    // Adding a clip that is already on the track fails and does not move it: it stays at 500
    // rather than going to 3000.
    EXPECT_FALSE(track(TrackType::Audio)->addClip(clip, 3000));
    EXPECT_FALSE(track(TrackType::Audio)->addClip(nullptr, 0));
    EXPECT_EQ(clip->position(), 500);
    track(TrackType::Music)->removeClip(clip);  // not on that track: ignored
    EXPECT_FALSE(track(TrackType::Music)->getNeedMovedClips());

    const std::shared_ptr<CommonClip> early = makeClip(ClipType::Music, 1000);
    // A start before zero is accepted and pulled up to 0, so the add succeeds.
    ASSERT_TRUE(track(TrackType::Music)->addClip(early, -700));
    EXPECT_EQ(early->position(), 0);
    expectConsistent();
}

TEST_F(TimelineFixture, FocusListsNameAClipOnce)
{
    const std::shared_ptr<CommonTrack> main = track(TrackType::Video);
    const auto first = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    const auto second = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000, 4000));
    // Adding a clip focuses it, so the focus left over from placing has to be cleared first.
    timeline().resetAllFocusClips();
    EXPECT_TRUE(main->focusClips().isEmpty());

    first->setFocus(true);
    first->setTransFocus(true);
    second->setTransFocus(true);
    // The first clip is focused twice, by itself and by its transition, and is listed once; the
    // second is listed for its transition alone. The inner parentheses keep the macro from
    // splitting the list at its comma.
    EXPECT_EQ(main->focusClips(), (ClipList{first, second}));
}

TEST_F(TimelineFixture, MainTrackCopiesAreLaidEndToEnd)
{
    const std::shared_ptr<CommonTrack> main = track(TrackType::Video);
    const auto a = place(ClipType::Video, 2000);
    place(ClipType::Video, 1000, 2000);
    const auto c = place(ClipType::Image, 3000, 3000);
    timeline().resetAllFocusClips();
    a->setFocus(true);
    c->setFocus(true);
    main->copyFocusClips();
    ASSERT_TRUE(main->getCopiedClips());
    const ClipList copies = *main->getCopiedClips();
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0]->position(), 0);
    // The unfocused clip between the two leaves no gap: the image lay at 3000, but its copy
    // follows the first copy, which is 2000 long.
    EXPECT_EQ(copies[1]->position(), 2000);
    EXPECT_EQ(copies[1]->clipType(), ClipType::Image);

    timeline().resetAllFocusClips();
    track(TrackType::Music)->copyFocusClips();
    ASSERT_TRUE(track(TrackType::Music)->getCopiedClips());
    // Copying with nothing focused leaves an empty list, whereas resetCopiedClips() below leaves
    // none.
    EXPECT_TRUE(track(TrackType::Music)->getCopiedClips()->isEmpty());
    main->resetCopiedClips();
    EXPECT_FALSE(main->getCopiedClips());
}

TEST_F(TimelineFixture, LinkingAndUnlinkingASoundIsUndoable)
{
    const std::shared_ptr<CommonTrack> main = track(TrackType::Video);
    const auto video = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000));
    // Keeps the sound clip alive and at hand after it is unlinked, to check that undo brings back
    // this very object and to link it again at the end.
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

    // The redo above left the video without a sound, so this links the same sound again; it also
    // focuses the video.
    main->addAudioClip(sound, video);
    EXPECT_TRUE(video->focus());
    EXPECT_EQ(video->audioClip(), sound);
    expectConsistent();
}

TEST_F(TimelineFixture, TracksSwitchOnAndOff)
{
    const std::shared_ptr<CommonTrack> title = track(TrackType::Title);
    EXPECT_TRUE(title->isEnabled());
    title->setEnable(false);
    EXPECT_FALSE(title->isEnabled());
}
