// SPDX-License-Identifier: GPL-3.0-or-later
// Main-track clips: picture settings and power tools with undo, speed with the linked sound,
// motion, transitions (replaced, added, removed, dropped by trims) and the crop copy.

#include "TimelineFixture.h"

#include "engine/program/ClipSettings.h"
#include "engine/library/LibraryResourceFactory.h"
#include "engine/program/MotionPath.h"
#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"

#include <functional>
#include <utility>

namespace {

// Sets a value, then checks it, its undo and its redo (each set is one user action).
template <class Value>
void expectUndoable(const char* name, const std::function<void(Value)>& set, const std::function<Value()>& get,
                    Value value)
{
    // The checks below have the same place in the code for each setting, so the trace is what
    // tells which setting failed.
    SCOPED_TRACE(name);
    TQCustomUndoManager& undo = *g_CommonUndoManager;
    // Read before the set, as the value undo must return to. The given value has to differ from
    // it, or the undo check would pass without an undo having done anything.
    const Value before = get();
    // Whatever the setter records between begin and end becomes one step, so a single undo and a
    // single redo cover the whole action.
    undo.beginUndoGrouping();
    set(value);
    undo.endUndoGrouping();
    EXPECT_TRUE(get() == value);
    undo.undo();
    EXPECT_TRUE(get() == before);
    undo.redo();
    EXPECT_TRUE(get() == value);
}

// Makes a motion resource in memory. The identifier is built from the name, so "Zoom" gives
// "motion.Zoom" and "Pan" gives "motion.Pan", two distinct resources.
std::shared_ptr<CommonResource> motionResource(const QString& name)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MOTION;
    descriptor->identifier = QStringLiteral("motion.") + name;
    descriptor->name = name;
    // A path made from two default entries is enough here: the tests look at the motion's name and
    // presence, not at its movement.
    descriptor->motion.segments = engine::MotionPath::segmentsThrough({{}, {}});
    return CommonResource::resourceWithPointer(engine::makeLibraryResource(descriptor).get());
}

}  // namespace

TEST_F(TimelineFixture, EveryPictureSetterUndoesAndRedoes)
{
    // The cast is unchecked and relies on place making a VideoClip for this type. Image clips are
    // cast the same way further down.
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000));
    using Int = std::function<void(int)>;
    using GetInt = std::function<int()>;
    // The values passed to the helper lie inside their setters' ranges, because it expects to read
    // back exactly what it set; a clamped value would fail the first check.
    expectUndoable<int>("brightness", Int([&](int v) { clip->setBrightness(v); }),
                        GetInt([&] { return clip->getBrightness(); }), 30);
    expectUndoable<int>("saturation", Int([&](int v) { clip->setSaturation(v); }),
                        GetInt([&] { return clip->getSaturation(); }), -20);
    expectUndoable<int>("contrast", Int([&](int v) { clip->setContrast(v); }),
                        GetInt([&] { return clip->getContrast(); }), 55);
    expectUndoable<int>("hue", Int([&](int v) { clip->setHue(v); }), GetInt([&] { return clip->getHue(); }), 120);
    expectUndoable<int>("rotation", Int([&](int v) { clip->setRotation(v); }),
                        GetInt([&] { return clip->getRotation(); }), 270);
    expectUndoable<int>("mirror", Int([&](int v) { clip->setFlipFlag(v); }),
                        GetInt([&] { return clip->getFlipFlag(); }), 3);
    // Naming the value type lets plain lambdas convert to the std::function parameters. Left to
    // deduction, a lambda would not match them.
    expectUndoable<NLECropRect>(
        "crop", [&](NLECropRect v) { clip->setCropRect(v); }, [&] { return clip->getCropRect(); },
        NLECropRect{10, 20, 90, 60});
    expectUndoable<FaceOffParam>(
        "face-off", [&](FaceOffParam v) { clip->setFaceDetectStyleParam(std::move(v)); },
        [&] { return clip->getFaceDetectStyleParam(); }, FaceOffParam{2, 16, QStringLiteral("/faces/one.png")});
    expectUndoable<TiltShiftParam>(
        "tilt-shift", [&](TiltShiftParam v) { clip->setTiltShiftParam(v); }, [&] { return clip->getTiltShiftParam(); },
        TiltShiftParam{true, {40, 70, 20, 45, 0}});
    expectUndoable<DriftParam>(
        "drift", [&](DriftParam v) { clip->setDriftParam(v); }, [&] { return clip->getDriftParam(); },
        DriftParam{true, 0.5, 2.0});
    // Starts from the default mosaic, so only the switch and the first area differ and the other
    // areas must come through the set, undo and redo untouched.
    NLEStaticMosaic mosaic = engine::ClipSettings::defaultStaticMosaic();
    mosaic.enabled = 1;
    mosaic.areas[0] = {10, 1, 0.3, 0.4, 0.25, 0.25};
    expectUndoable<NLEStaticMosaic>(
        "mosaic", [&](NLEStaticMosaic v) { clip->setStaticMosaic(v); }, [&] { return clip->getStaticMosaic(); },
        mosaic);

    // Out of range: clamped, and a rotation is a quarter turn.
    clip->setBrightness(500);
    // Brightness 500 stops at 100 and hue -999 at -180, but rotation wraps instead of stopping:
    // -90 becomes 360 - 90 = 270.
    clip->setHue(-999);
    clip->setRotation(-90);
    EXPECT_EQ(clip->getBrightness(), 100);
    EXPECT_EQ(clip->getHue(), -180);
    EXPECT_EQ(clip->getRotation(), 270);
}

TEST_F(TimelineFixture, AClipWithoutAProcessorHasTheNeutralPictureAndTheDefaultMosaic)
{
    // The clip wraps no engine clip; the cast says which kind of pointer the null stands for. The
    // getters must answer fixed values instead of reaching through it.
    const auto clip = std::make_shared<VideoClip>(static_cast<IClip*>(nullptr));
    EXPECT_EQ(clip->getRotation(), 0);
    EXPECT_EQ(clip->getFlipFlag(), 0);
    EXPECT_EQ(clip->getCropRect(), (NLECropRect{0, 0, 0, 0}));
    // The speed reads 0.0 here, not 1.0, so code that divides by it has to check first.
    EXPECT_EQ(clip->getSpeedValue(), 0.0);
    const NLEStaticMosaic mosaic = clip->getStaticMosaic();
    EXPECT_EQ(mosaic.enabled, 0);
    for (const NLEMosaicArea& area : mosaic.areas)
        EXPECT_EQ(area, (NLEMosaicArea{20, 0, 0.5, 0.5, 0.2, 0.2}));
    clip->setBrightness(10);  // records and notifies, changes nothing
    EXPECT_TRUE(undoManager().canUndo());
    // With no engine clip to hold it, the 10 is lost and the getter still answers 0, although an
    // undo step exists.
    EXPECT_EQ(clip->getBrightness(), 0);
}

TEST_F(TimelineFixture, TheSoundSettingsOfAVideoClipAreItsLinkedSounds)
{
    // The four setters are called on the video clip, and the values are then read partly from it
    // and partly from its linked sound, so both ways of asking must lead to the same settings.
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000));
    clip->setAudioVolume(150);
    clip->setFadeIn(400);
    clip->setFadeOut(600);
    clip->setPitchSemiTones(3);
    EXPECT_EQ(clip->audioClip()->getAudioVolume(), 150);
    EXPECT_EQ(clip->getFadeIn(), 400);
    EXPECT_EQ(clip->audioClip()->getFadeOut(), 600);
    EXPECT_EQ(clip->getPitchSemitones(), 3.0);

    // An image clip accepts the volume call without effect: 150 goes in and 0 comes back.
    const auto image = std::static_pointer_cast<VideoClip>(place(ClipType::Image, 3000));
    image->setAudioVolume(150);
    EXPECT_EQ(image->getAudioVolume(), 0);
}

TEST_F(TimelineFixture, ASpeedChangeTakesTheLinkedSoundAlongAndReLaysTheTrack)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 4000));
    const auto next = place(ClipType::Video, 2000, 4000);
    clip->setFadeIn(1000);
    clip->setFadeOut(800);
    // Drops the steps of the setup, so the two undos at the end meet just the two speed changes.
    undoManager().removeAllActions();

    undoManager().beginUndoGrouping();
    // Double speed halves the length, 4000 to 2000, for the picture and its sound. The fades
    // shrink in the same ratio, 1000 to 500 and 800 to 400, and the next clip moves up to 2000.
    clip->setSpeedValue(2.0);
    undoManager().endUndoGrouping();
    EXPECT_EQ(clip->duration(), 2000);
    EXPECT_EQ(clip->audioClip()->duration(), 2000);
    EXPECT_EQ(clip->audioClip()->getSpeedValue(), 2.0);
    EXPECT_EQ(clip->getFadeIn(), 500);
    EXPECT_EQ(clip->getFadeOut(), 400);
    EXPECT_EQ(next->position(), 2000);
    expectConsistent();

    undoManager().beginUndoGrouping();
    // Speed counts from the source, not from the current speed: 4000 / 0.5 = 8000, where halving
    // the speed of the 2000 ms clip would give 4000.
    clip->setSpeedValue(0.5);
    undoManager().endUndoGrouping();
    EXPECT_EQ(clip->duration(), 8000);
    EXPECT_EQ(next->position(), 8000);
    expectConsistent();

    // The first undo goes back to double speed and the second to the start. The fade must return
    // to its full 1000, and the next clip to 4000, with no layout call from the test.
    undoManager().undo();
    undoManager().undo();
    EXPECT_EQ(clip->duration(), 4000);
    EXPECT_EQ(clip->getFadeIn(), 1000);
    EXPECT_EQ(next->position(), 4000);
    expectConsistent();
}

TEST_F(TimelineFixture, OnlyAnImageClipTakesAMotion)
{
    int posts = 0;
    QObject context;
    platform::NotificationCenter::defaultCenter().addObserver(
        ProjectContentDidChangedNotification, {}, [&](const platform::Notification&) { ++posts; }, &context);
    const auto video = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000));
    const auto image = std::static_pointer_cast<VideoClip>(place(ClipType::Image, 3000, 3000));
    // Placing the clips may record steps and post notices. Both are cleared here, so the zero
    // checks below speak of setMotion alone.
    undoManager().removeAllActions();
    posts = 0;

    // A video clip refuses the motion before anything is recorded or posted, so the user gets no
    // undo step that does nothing.
    video->setMotion(motionResource("Zoom"));
    EXPECT_EQ(video->motion(), nullptr);
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(undoManager().canUndo());

    image->setMotion(motionResource("Zoom"));
    ASSERT_TRUE(image->motion());
    EXPECT_EQ(image->motion()->name(), QStringLiteral("Zoom"));
    image->setMotion(motionResource("Pan"));
    EXPECT_EQ(image->motion()->name(), QStringLiteral("Pan"));
    // Each setMotion outside a group is a step of its own, so one undo takes back "Pan" and leaves
    // "Zoom", not an image without motion.
    undoManager().undo();
    EXPECT_EQ(image->motion()->name(), QStringLiteral("Zoom"));
    // Null is the way to remove a motion.
    image->setMotion(nullptr);
    EXPECT_EQ(image->motion(), nullptr);
}

TEST_F(TimelineFixture, ACropCopyHasNoCropAndNoMotionAndTheClipKeepsItsOwn)
{
    const auto image = std::static_pointer_cast<VideoClip>(place(ClipType::Image, 3000));
    // Three settings are made so the copy can be checked both ways: the crop and the motion must
    // be left out, the rotation must be carried over.
    image->setCropRect({10, 10, 50, 40});
    image->setRotation(90);
    image->setMotion(motionResource("Zoom"));
    undoManager().removeAllActions();

    const std::shared_ptr<VideoClip> copy = image->cloneClipForCropping();
    ASSERT_TRUE(copy);
    // A rectangle of zeros stands for no crop, the same value a clip without a processor answers.
    EXPECT_EQ(copy->getCropRect(), (NLECropRect{0, 0, 0, 0}));
    EXPECT_EQ(copy->motion(), nullptr);
    EXPECT_EQ(copy->getRotation(), 90);
    // Clearing the crop and the motion on the copy must not reach back to the source clip, so the
    // two cannot share these settings.
    EXPECT_EQ(image->getCropRect(), (NLECropRect{10, 10, 50, 40}));
    EXPECT_TRUE(image->motion());
    // Making the copy is not a user edit and leaves no undo step.
    EXPECT_FALSE(undoManager().canUndo());
}

// --- Transitions ------------------------------------------------------------------------------

TEST_F(TimelineFixture, AReplacedTransitionKeepsItsLengthAndUndoBringsTheOldOneBack)
{
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 5000));
    const auto next = place(ClipType::Video, 5000, 5000);
    const auto wipe = transitionResource(QStringLiteral("Wipe"));
    const auto dissolve = transitionResource(QStringLiteral("Dissolve"));
    clip->setTransitionResource(wipe);
    // 800 is well under half of either 5000 ms clip (2500), so the layout does not cut it and a
    // changed length later can only come from the replacement.
    clip->setTransitionDuration(800);
    timeline().sortVideoTrackClips();
    undoManager().removeAllActions();
    // The place after the layout, where the transition overlaps the two clips. As the length is
    // kept, the replacement must not move the next clip.
    const int64_t placedAt = next->position();

    undoManager().beginUndoGrouping();
    clip->setTransitionResource(dissolve);
    undoManager().endUndoGrouping();
    EXPECT_TRUE(clip->transitionResource()->isSameResource(dissolve.get()));
    EXPECT_EQ(clip->transitionDuration(), 800);
    EXPECT_EQ(next->position(), placedAt);
    expectConsistent();

    // One undo has to restore the resource and the length together; redo likewise.
    undoManager().undo();
    EXPECT_TRUE(clip->transitionResource()->isSameResource(wipe.get()));
    EXPECT_EQ(clip->transitionDuration(), 800);
    expectConsistent();
    undoManager().redo();
    EXPECT_TRUE(clip->transitionResource()->isSameResource(dissolve.get()));
    EXPECT_EQ(clip->transitionDuration(), 800);
    expectConsistent();
}

TEST_F(TimelineFixture, ANewTransitionIsCutToWhatTheClipsAllowAndCanBeRemoved)
{
    // Half of the shorter clip is the limit: 1000 / 2 = 500, so the next clip starts at 3000 - 500
    // = 2500. This is the layout's limit; maxTransitionDuration rounds down to whole frames and
    // answers 480 for the same lengths.
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000));
    const auto next = place(ClipType::Video, 1000, 3000);
    undoManager().beginUndoGrouping();
    clip->setTransitionResource(transitionResource(QStringLiteral("Wipe")));
    undoManager().endUndoGrouping();
    ASSERT_TRUE(clip->hasTransition());
    EXPECT_EQ(clip->transitionDuration(), 500);
    EXPECT_EQ(next->position(), 2500);
    expectConsistent();

    // Setting the transition it has already changes nothing.
    clip->setTransitionResource(clip->transitionResource());
    EXPECT_EQ(clip->transitionDuration(), 500);

    undoManager().beginUndoGrouping();
    // Null removes the transition. The overlap goes with it, so the next clip moves back from 2500
    // to 3000.
    clip->setTransitionResource(nullptr);
    undoManager().endUndoGrouping();
    EXPECT_FALSE(clip->hasTransition());
    EXPECT_EQ(clip->transitionResource(), nullptr);
    EXPECT_EQ(next->position(), 3000);
    expectConsistent();
    // The undone removal brings back the length as it was cut, 500, not the length the transition
    // was first made with.
    undoManager().undo();
    EXPECT_EQ(clip->transitionDuration(), 500);
    expectConsistent();
}

TEST_F(TimelineFixture, ATransitionWhoseResourceLeftTheLibraryIsRemovedAllTheSame)
{
    // A loaded project's transition the library no longer has stands on a placeholder; one
    // made without any resource is removed the same way.
    const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 3000));
    place(ClipType::Video, 3000, 3000);
    giveTransition(*clip, 1000);
    ASSERT_TRUE(clip->hasTransition());
    // The setter must go by whether there is a transition. Comparing resources alone could take
    // null given for null held as no change, and the transition would stay.
    clip->setTransitionResource(nullptr);
    EXPECT_FALSE(clip->hasTransition());
    expectConsistent();
}

TEST_F(TimelineFixture, TrimsThatCutATransitionToNothingDropIt)
{
    const struct {
        const char* name;
        bool left;  // trim the clip with the transition on the left, else its next clip on the right
        // The sign depends on the edge: a positive delta shortens from the left, a negative one
        // from the right. Both cases take 1960 off a 2000 ms clip and leave 40, whose half, 20 ms,
        // is too short for the transition to stay.
        int64_t delta;
    } cases[] = {{"left trim of the clip", true, 1960}, {"right trim of the next clip", false, -1960}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run in one test and place their clips from 0, so the timeline is set up anew
        // for each.
        timeline().initService();
        const auto clip = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 2000));
        const auto next = std::static_pointer_cast<VideoClip>(place(ClipType::Video, 2000, 2000));
        clip->setTransitionResource(transitionResource(QStringLiteral("Wipe")));
        // 600 fits under half of either 2000 ms clip (1000), so it is uncut before the trim and
        // undo has an exact length to return to.
        clip->setTransitionDuration(600);
        timeline().sortVideoTrackClips();
        undoManager().removeAllActions();

        undoManager().beginUndoGrouping();
        // Both trims work on an outer edge of the pair, not on the cut where the transition lies,
        // so the drop must follow from the clip's new length.
        c.left ? clip->leftTrimTime(c.delta) : next->rightTrimTime(c.delta);
        undoManager().endUndoGrouping();
        EXPECT_FALSE(clip->hasTransition());
        EXPECT_EQ(clip->transitionResource(), nullptr);
        expectConsistent();

        // The drop belongs to the same step as the trim: a single undo must bring back the
        // transition with its length and its resource.
        undoManager().undo();
        ASSERT_TRUE(clip->hasTransition());
        EXPECT_EQ(clip->transitionDuration(), 600);
        EXPECT_EQ(clip->transitionResource()->name(), QStringLiteral("Wipe"));
        expectConsistent();
    }
}
