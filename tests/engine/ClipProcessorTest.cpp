// SPDX-License-Identifier: GPL-3.0-or-later
// The clip processors: which clips offer them, the ranges they keep values in, and that every
// value lives in the clip's own settings (saved, loaded, cloned, never in a shared resource).

#include "EngineTestSupport.h"

#include "engine/program/Clip.h"
#include "engine/program/ClipRenderKeys.h"
#include "engine/program/ClipSettings.h"
#include "engine/interfaces/IAudioClipProcessor.h"
#include "engine/interfaces/IEffectResource.h"
#include "engine/interfaces/IImageClipProcessor.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "engine/library/LibraryResourceFactory.h"
#include "engine/program/MotionPath.h"
#include "engine/library/ResourceText.h"
#include "engine/com/WideString.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace {

// Makes a clip that sits on no track. Video, audio and picture-in-picture video clips get a
// made-up media resource when the caller passes none; the other kinds are created with a null
// resource. The result code of CreateClip isn't passed on, so a caller that must know whether it
// worked has to test the returned pointer, as the first test does.
ComPtr<IClip> makeClip(Engine& engine, int32_t kind, INLEResource* resource = nullptr)
{
    // Declared outside the if because CreateClip is given the bare pointer: the resource has to
    // stay alive until that call is over.
    ComPtr<INLEResource> media;
    if (!resource && (kind == NLE_CLIP_VIDEO || kind == NLE_CLIP_AUDIO || kind == NLE_CLIP_PIP_VIDEO))
        media = makeResource(kind == NLE_CLIP_AUDIO ? NLE_RESOURCE_AUDIO : NLE_RESOURCE_VIDEO, "/media/clip.mov");
    ComPtr<IClip> clip;
    engine.service->CreateClip({kind, resource ? resource : media.get()}, clip.put());
    return clip;
}

// A library effect with two parameters: a whole number from -100 to 100 and a fraction.
ComPtr<INLEResource> libraryEffect()
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_EFFECT;
    descriptor->identifier = QStringLiteral("effect.test");
    descriptor->name = QStringLiteral("Test");
    descriptor->effect.filter = QStringLiteral("brightness");
    // Each entry gives name, type, minimum, default and maximum. The tests count on these numbers:
    // a fresh effect clip reads 10 and 0.5, and 140.4 for the first value is cut to 100.
    descriptor->effect.parameters = {{QStringLiteral("Amount"), NLE_EFFECT_PARAM_INTEGER, -100, 10, 100, {}},
                                     {QStringLiteral("Mix"), NLE_EFFECT_PARAM_FRACTION, 0, 0.5, 1, {}}};
    return engine::makeLibraryResource(descriptor);
}

// A library motion from the middle of the frame to its right edge, growing.
ComPtr<INLEResource> libraryMotion()
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_MOTION;
    descriptor->identifier = QStringLiteral("motion.test");
    descriptor->name = QStringLiteral("Slide");
    // `from` keeps the defaults of a key point, and only `to` is changed. Two key points make one
    // segment, which is why the tests expect a size of 1, an end width of 1.5 and a last x of 1.0.
    engine::MotionPath::KeyPoint from, to;
    to.center = {1.0f, 0.5f};
    to.size = {1.5f, 1.5f};
    descriptor->motion.segments = engine::MotionPath::segmentsThrough({from, to});
    return engine::makeLibraryResource(descriptor);
}

// Reads the two values a clip has for libraryEffect(). The clip must offer IEffectResource, so it
// has to be an effect clip that was given an effect; the interface pointer is used without a
// check. The temporary ComPtr takes its own reference and gives it back, so the caller's count is
// unchanged.
std::vector<double> valuesOf(IClip* clip)
{
    NLEEffectValueBlock block{};
    ComPtr<IClip>(clip).as<IEffectResource>()->GetValues(&block);
    return {effectValue(block, 0), effectValue(block, 1)};
}

}  // namespace

TEST(ClipProcessors, AreOfferedByTheKindsThatHaveTheirSettings)
{
    Engine engine;
    const ComPtr<INLEResource> effect = libraryEffect();
    // The rows pin down differences that are easy to lose: a plain video clip offers no sound
    // processor while a picture-in-picture video does, and an image clip offers the motion
    // interface while a picture-in-picture image does not. The resource pointers are only
    // borrowed, so `effect` must outlive the table.
    const struct {
        int32_t kind;
        INLEResource* resource;
        bool video, audio, image, effectValues;
    } cases[] = {
        {NLE_CLIP_VIDEO, nullptr, true, false, false, false},
        {NLE_CLIP_AUDIO, nullptr, false, true, false, false},
        {NLE_CLIP_TRANSITION, nullptr, false, false, false, false},
        {NLE_CLIP_IMAGE, nullptr, true, false, true, false},
        {NLE_CLIP_EFFECT, effect.get(), false, false, false, true},
        {NLE_CLIP_EFFECT, nullptr, false, false, false, false},  // no effect, no values
        {NLE_CLIP_TITLE, nullptr, false, false, false, false},
        {NLE_CLIP_PIP_VIDEO, nullptr, true, true, false, false},
        {NLE_CLIP_PIP_IMAGE, nullptr, true, false, false, false},
    };
    for (const auto& c : cases) {
        // The checks sit on the same lines for each row, so a failure is told apart only by the
        // kind in the trace.
        SCOPED_TRACE(c.kind);
        const ComPtr<IClip> clip = makeClip(engine, c.kind, c.resource);
        // Stops the test here rather than going on, since the next lines call through the pointer.
        ASSERT_TRUE(clip);
        EXPECT_EQ(bool(clip.as<IVideoClipProcessor>()), c.video);
        EXPECT_EQ(bool(clip.as<IAudioClipProcessor>()), c.audio);
        EXPECT_EQ(bool(clip.as<IImageClipProcessor>()), c.image);
        EXPECT_EQ(bool(clip.as<IEffectResource>()), c.effectValues);
    }
}

TEST(ClipProcessors, PictureValuesAreKeptInTheirRanges)
{
    Engine engine;
    // The clip pointer itself is a temporary; the reference held by `picture` is what keeps the
    // clip alive for the rest of the test.
    const auto picture = makeClip(engine, NLE_CLIP_VIDEO).as<IVideoClipProcessor>();
    // Each row pairs a setter with its getter through member pointers. Brightness, contrast and
    // saturation stop at -100 and 100. Hue stops at its limit instead of going round: 400 gives
    // 180, not 40. Rotation does go round: -90 becomes 270 and 450 becomes 90, while 359, which is
    // no quarter turn, is kept as 0.
    const struct {
        int32_t (IVideoClipProcessor::*set)(int32_t);
        int32_t (IVideoClipProcessor::*get)(int32_t*);
        int32_t given, kept;
    } cases[] = {
        {&IVideoClipProcessor::SetBrightness, &IVideoClipProcessor::GetBrightness, 150, 100},
        {&IVideoClipProcessor::SetBrightness, &IVideoClipProcessor::GetBrightness, -37, -37},
        {&IVideoClipProcessor::SetContrast, &IVideoClipProcessor::GetContrast, -300, -100},
        {&IVideoClipProcessor::SetSaturation, &IVideoClipProcessor::GetSaturation, 101, 100},
        {&IVideoClipProcessor::SetHue, &IVideoClipProcessor::GetHue, 400, 180},
        {&IVideoClipProcessor::SetHue, &IVideoClipProcessor::GetHue, -90, -90},
        {&IVideoClipProcessor::SetRotation, &IVideoClipProcessor::GetRotation, 270, 270},
        {&IVideoClipProcessor::SetRotation, &IVideoClipProcessor::GetRotation, -90, 270},
        {&IVideoClipProcessor::SetRotation, &IVideoClipProcessor::GetRotation, 450, 90},
        {&IVideoClipProcessor::SetRotation, &IVideoClipProcessor::GetRotation, 359, 0},
    };
    for (const auto& c : cases) {
        // A value out of range is not an error: the setter reports success and stores the nearest
        // value it allows, or the wrapped one for rotation.
        ASSERT_EQ(((*picture).*c.set)(c.given), NLE_OK);
        int32_t kept = 0;
        ((*picture).*c.get)(&kept);
        EXPECT_EQ(kept, c.kept) << c.given;
    }
    // 7 has the three lowest bits set; the two lowest are kept, which leaves 3.
    picture->SetMirrorFlags(7);
    EXPECT_EQ(picture->GetMirrorFlags(), 3);
    // The negative sides become 0 one by one, and the other two pass through unchanged.
    picture->SetCropRect({-5, 10, 100, -1});
    NLECropRect crop{};
    picture->GetCropRect(&crop);
    EXPECT_EQ(crop, (NLECropRect{0, 10, 100, 0}));

    double speed = 0;
    // Speeds are held between 0.5 and 4.0, with zero and negative ones raised to 0.5. The order
    // matters: the last row leaves 4.0 behind, and the check after the refused value expects to
    // find it.
    const struct {
        double given, kept;
    } speeds[] = {{0.5, 0.5}, {0.2, 0.5}, {0.0, 0.5}, {-3.0, 0.5}, {2.5, 2.5}, {10.0, 4.0}};
    for (const auto& s : speeds) {
        ASSERT_EQ(picture->SetSpeed(s.given), NLE_OK);
        picture->GetSpeed(&speed);
        EXPECT_EQ(speed, s.kept) << s.given;
    }
    // NaN compares false with everything, so it can't be brought into a range by comparing. It is
    // refused, and the stored speed stays as it was.
    EXPECT_EQ(picture->SetSpeed(std::nan("")), NLE_INVALID_ARG);
    picture->GetSpeed(&speed);
    EXPECT_EQ(speed, 4.0);

    // A still picture has no speed.
    const auto still = makeClip(engine, NLE_CLIP_IMAGE).as<IVideoClipProcessor>();
    // An image clip offers the same interface as a video clip, so the refusal has to come from the
    // method. The getter still answers 1.0, and because `speed` held 4.0 until then, the check
    // proves that it was written.
    EXPECT_EQ(still->SetSpeed(2.0), NLE_NOT_IMPLEMENTED);
    still->GetSpeed(&speed);
    EXPECT_EQ(speed, 1.0);
}

TEST(ClipProcessors, SoundValuesAreKeptInTheirRangesAndTheSpeedChangesTheLength)
{
    Engine engine;
    const ComPtr<IClip> clip = makeClip(engine, NLE_CLIP_AUDIO);
    // Gives the clip a known source length, which the duration checks at the end are worked out
    // from.
    clip->SetSourceEnd(4000);
    const auto sound = clip.as<IAudioClipProcessor>();
    // The starting values differ from the expected ones, so a getter that writes nothing fails the
    // checks.
    int32_t volume = -1, fadeIn = -1, fadeOut = -1;
    double pitch = 1;
    sound->GetVolume(&volume);
    sound->GetFades(&fadeIn, &fadeOut);
    sound->GetPitch(&pitch);
    EXPECT_EQ(volume, engine::ClipSettings::kNormalVolume);
    EXPECT_EQ(fadeIn, 0);
    EXPECT_EQ(fadeOut, 0);
    EXPECT_EQ(pitch, 0.0);

    sound->SetVolume(300);
    sound->GetVolume(&volume);
    EXPECT_EQ(volume, 200);
    sound->SetVolume(-5);
    sound->GetVolume(&volume);
    EXPECT_EQ(volume, 0);
    // The two fades are handled apart: the negative one becomes 0 and the other is kept in full.
    sound->SetFades(-20, 700);
    sound->GetFades(&fadeIn, &fadeOut);
    EXPECT_EQ(fadeIn, 0);
    EXPECT_EQ(fadeOut, 700);
    // Pitch is cut at 12 but isn't rounded to whole steps, as the -2.5 below shows.
    sound->SetPitch(20.0);
    sound->GetPitch(&pitch);
    EXPECT_EQ(pitch, 12.0);
    sound->SetPitch(-2.5);
    sound->GetPitch(&pitch);
    EXPECT_EQ(pitch, -2.5);
    EXPECT_EQ(sound->SetPitch(std::nan("")), NLE_INVALID_ARG);

    // At half speed the 4000 of source takes 8000 to play. A speed of 0 is raised to 0.5 as well,
    // so the duration doesn't move and there is no division by zero to fear.
    ASSERT_EQ(sound->SetSpeed(0.5), NLE_OK);
    EXPECT_EQ(clip->GetDuration(), 8000);
    ASSERT_EQ(sound->SetSpeed(0.0), NLE_OK);  // never zero: the slowest speed instead
    EXPECT_EQ(clip->GetDuration(), 8000);
}

TEST(ClipProcessors, AnEffectClipKeepsItsOwnValuesAndLeavesTheLibraryEffectAlone)
{
    Engine engine;
    const ComPtr<INLEResource> effect = libraryEffect();
    // Both clips are built on the same effect object, so a value written into the effect instead
    // of the clip would show up in `second`.
    const ComPtr<IClip> first = makeClip(engine, NLE_CLIP_EFFECT, effect.get());
    const ComPtr<IClip> second = makeClip(engine, NLE_CLIP_EFFECT, effect.get());
    EXPECT_EQ(valuesOf(first.get()), (std::vector<double>{10, 0.5}));  // the effect's own to start with

    NLEEffectValueBlock block{};
    block.values[0] = 140.4;  // above the range
    block.values[1] = 0.25;
    ASSERT_EQ(first.as<IEffectResource>()->SetValues(block), NLE_OK);
    EXPECT_EQ(valuesOf(first.get()), (std::vector<double>{100, 0.25}));
    NLEEffectParamInfo info{};
    // Asked through the clip, the parameter info carries the clip's own value, 0.25, and not the
    // effect's default of 0.5. Index 1 is the second parameter, "Mix".
    first.as<IEffectResource>()->GetParamInfo(1, &info);
    EXPECT_EQ(info.value, 0.25);
    EXPECT_EQ(stringWithWCharString(info.name, 32), QStringLiteral("Mix"));

    // Neither the other clip nor the effect itself has moved from the defaults.
    EXPECT_EQ(valuesOf(second.get()), (std::vector<double>{10, 0.5}));
    NLEEffectValueBlock shared{};
    effect.as<IEffectResource>()->GetValues(&shared);
    EXPECT_EQ(effectValue(shared, 0), 10);

    // One NaN is enough to have the call refused, and the values stored before stay in force.
    block.values[0] = std::nan("");
    EXPECT_EQ(first.as<IEffectResource>()->SetValues(block), NLE_INVALID_ARG);
    EXPECT_EQ(valuesOf(first.get()), (std::vector<double>{100, 0.25}));

    // Set back to the effect's own, the clip stores nothing again (its file is a fresh clip's).
    block.values[0] = 10;
    block.values[1] = 0.5;
    ASSERT_EQ(first.as<IEffectResource>()->SetValues(block), NLE_OK);
    // Looks past the interface at the stored setting, since GetValues would return 10 and 0.5
    // whether they were stored or not. An invalid result means that the key is absent.
    EXPECT_FALSE(
        static_cast<engine::Clip*>(first.get())->setting(QString::fromLatin1(engine::kEffectValuesKey)).isValid());
}

TEST(ClipProcessors, AnImageClipKeepsItsOwnCopyOfItsMotion)
{
    Engine engine;
    const ComPtr<INLEResource> motion = libraryMotion();
    const ComPtr<IClip> clip = makeClip(engine, NLE_CLIP_IMAGE);
    const auto image = clip.as<IImageClipProcessor>();
    ComPtr<INLEResource> held;
    image->GetMotion(held.put());
    EXPECT_FALSE(held);

    // Copies the segments into the clip's settings. The steps that follow change the resource
    // afterwards to prove that the clip doesn't read from it any more.
    ASSERT_EQ(image->SetMotion(motion.get()), NLE_OK);
    NLEMotionSegment changed{};
    // The segment is read first so that only its end width differs when it is written back.
    motion.as<IMotion>()->GetSegment(0, &changed);
    changed.endWidth = 3.0f;
    motion.as<IMotion>()->SetSegment(0, changed);  // the library's motion changes afterwards
    const auto settings = dynamic_cast<engine::Clip*>(clip.get())->data().settings;
    const std::vector<NLEMotionSegment> kept = engine::ClipSettings::motionOf(settings);
    ASSERT_EQ(kept.size(), 1u);
    // Still the width from libraryMotion(), not the 3.0 written into the resource.
    EXPECT_EQ(kept[0].endWidth, 1.5f);
    EXPECT_EQ(kept[0].points[3].x, 1.0f);

    // Without a resolver the motion comes back as a stand-in that keeps its name and identifier.
    image->GetMotion(held.put());
    ASSERT_TRUE(held);
    EXPECT_EQ(engine::resourceText(held.get(), &INLEResource::GetName), QStringLiteral("Slide"));
    EXPECT_EQ(engine::resourceText(held.get(), &INLEResource::GetIdentifier), QStringLiteral("motion.test"));

    // A resource of another kind is refused, whereas null is accepted and takes the motion away.
    EXPECT_EQ(image->SetMotion(makeResource(NLE_RESOURCE_VIDEO, "/media/clip.mov").get()), NLE_INVALID_ARG);
    ASSERT_EQ(image->SetMotion(nullptr), NLE_OK);
    // put() first releases what `held` had from the earlier call, so the old motion can't be
    // mistaken for an answer.
    image->GetMotion(held.put());
    EXPECT_FALSE(held);
}

TEST(ClipProcessors, EverySettingSurvivesSaveLoadAndClone)
{
    Engine engine;
    // With true a track goes to the video group, with false to the audio group. The clipAt lambda
    // below finds them again by position: main at (0, 0), effects at (0, 1) and sounds at (1, 0).
    ComPtr<ITrack> main = engine.addTrack(true, NLE_TRACK_VIDEO, 0);
    ComPtr<ITrack> effects = engine.addTrack(true, NLE_TRACK_EFFECT, 1);
    ComPtr<ITrack> sounds = engine.addTrack(false, NLE_TRACK_AUDIO, 1);
    const ComPtr<IClip> video =
        engine.addClip(main.get(), NLE_CLIP_VIDEO, makeResource(NLE_RESOURCE_VIDEO, "/media/a.mov").get(), 0);
    const ComPtr<IClip> still = engine.addClip(main.get(), NLE_CLIP_IMAGE, nullptr, 10'000);
    const ComPtr<INLEResource> effect = libraryEffect();
    const ComPtr<IClip> filter = engine.addClip(effects.get(), NLE_CLIP_EFFECT, effect.get(), 0);
    const ComPtr<IClip> song =
        engine.addClip(sounds.get(), NLE_CLIP_AUDIO, makeResource(NLE_RESOURCE_AUDIO, "/media/a.mp3").get(), 0);

    // The values are within their ranges, so they should come back exactly as given, and differ
    // from the neutral ones, so that a lost setting can't pass for a kept one.
    const auto picture = video.as<IVideoClipProcessor>();
    picture->SetBrightness(20);
    picture->SetContrast(-30);
    picture->SetSaturation(40);
    picture->SetHue(-50);
    picture->SetCropRect({10, 20, 150, 80});
    picture->SetRotation(90);
    picture->SetMirrorFlags(2);
    picture->SetSpeed(1.5);
    picture->SetFaceOff(2, 12, L"/faces/smile.png");
    const tagTiltShiftStruct tilt{30, 60, 25, 170, 0};
    picture->SetTiltShift(true, &tilt);
    picture->SetDrift(true, 0.75, 3.5);
    NLEStaticMosaic mosaic = engine::ClipSettings::defaultStaticMosaic();
    mosaic.enabled = 1;
    // Changes an area other than the first, so that storing only the first one would be noticed.
    mosaic.areas[3] = {8, 1, 0.25, 0.75, 0.1, 0.3};
    picture->SetStaticMosaic(&mosaic);
    // The motion is gone once this statement ends, so what is saved later comes from the clip's
    // own copy.
    still.as<IImageClipProcessor>()->SetMotion(libraryMotion().get());
    NLEEffectValueBlock block{};
    block.values[0] = -42;
    block.values[1] = 0.125;
    filter.as<IEffectResource>()->SetValues(block);
    const auto sound = song.as<IAudioClipProcessor>();
    sound->SetVolume(60);
    sound->SetFades(1500, 2500);
    sound->SetPitch(-3);
    sound->SetSpeed(2.0);

    const QString path = testsupport::makeScratchFolder(QStringLiteral("processors")) + QStringLiteral("/settings.nle");
    ASSERT_EQ(saveProgram(engine.program.get(), path), NLE_OK);
    // A second engine starts without the clips above, so what is found in it was read from the
    // file.
    Engine reloaded;
    ASSERT_EQ(loadProgram(reloaded.program.get(), path), NLE_OK);
    // Compares the two programs as a whole; the getters below then check the single values through
    // the interfaces.
    EXPECT_EQ(dumpProgram(reloaded.program.get()), dumpProgram(engine.program.get()));

    // Finds a clip in the reloaded program from zero-based positions. Group 0 is the video group
    // and any other number the audio group.
    const auto clipAt = [&](int group, int track, int index) {
        ComPtr<ITrackGroup> tracks;
        if (group == 0)
            reloaded.program->GetVideoTrackGroup(tracks.put());
        else
            reloaded.program->GetAudioTrackGroup(tracks.put());
        ComPtr<ITrack> found;
        tracks->GetTrack(track, found.put());
        ComPtr<IClip> clip;
        found->GetClip(index, clip.put());
        return clip;
    };
    // Runs the same checks on two clips: the one read from the file and a clone of the original in
    // the first engine. Clone writes through an out parameter, so a lambda called on the spot
    // turns it into a value for the list.
    for (const ComPtr<IClip>& loaded : {clipAt(0, 0, 0), [&] {
                                            ComPtr<IClip> clone;
                                            video->Clone(clone.put());
                                            return clone;
                                        }()}) {
        const auto back = loaded.as<IVideoClipProcessor>();
        // The variable is reused, but each expected number differs from the one before it, so a
        // getter that leaves it untouched is caught.
        int32_t value = 0;
        back->GetBrightness(&value);
        EXPECT_EQ(value, 20);
        back->GetContrast(&value);
        EXPECT_EQ(value, -30);
        back->GetSaturation(&value);
        EXPECT_EQ(value, 40);
        back->GetHue(&value);
        EXPECT_EQ(value, -50);
        back->GetRotation(&value);
        EXPECT_EQ(value, 90);
        EXPECT_EQ(back->GetMirrorFlags(), 2);
        NLECropRect crop{};
        back->GetCropRect(&crop);
        EXPECT_EQ(crop, (NLECropRect{10, 20, 150, 80}));
        double speed = 0;
        back->GetSpeed(&speed);
        EXPECT_EQ(speed, 1.5);
        int32_t style = 0, blockSize = 0;
        const wchar_t* face = nullptr;
        back->GetFaceOff(&style, &blockSize, &face);
        EXPECT_EQ(style, 2);
        EXPECT_EQ(blockSize, 12);
        EXPECT_EQ(stringWithWCharString(face), QStringLiteral("/faces/smile.png"));
        bool enabled = false;
        tagTiltShiftStruct tiltBack{};
        back->GetTiltShift(&enabled, &tiltBack);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(tiltBack, tilt);
        double step = 0, length = 0;
        back->GetDrift(&enabled, &step, &length);
        EXPECT_EQ(step, 0.75);
        EXPECT_EQ(length, 3.5);
        NLEStaticMosaic mosaicBack{};
        back->GetStaticMosaic(&mosaicBack);
        EXPECT_EQ(mosaicBack, mosaic);
    }

    const ComPtr<IClip> loadedStill = clipAt(0, 0, 1);
    ComPtr<INLEResource> motion;
    loadedStill.as<IImageClipProcessor>()->GetMotion(motion.put());
    ASSERT_TRUE(motion);
    EXPECT_EQ(engine::resourceText(motion.get(), &INLEResource::GetIdentifier), QStringLiteral("motion.test"));
    // The identifier alone would also fit a motion without content; this shows that its one
    // segment was saved with the clip.
    EXPECT_EQ(engine::ClipSettings::motionOf(dynamic_cast<engine::Clip*>(loadedStill.get())->data().settings).size(),
              1u);

    // The loaded effect clip stands on a placeholder (no library here): its values are in the
    // project file all the same.
    const std::vector<double> values =
        engine::ClipSettings::effectValuesOf(dynamic_cast<engine::Clip*>(clipAt(0, 1, 0).get())->data().settings);
    // Both numbers have exact binary forms, so comparing doubles for equality is sound here.
    EXPECT_EQ(values, (std::vector<double>{-42, 0.125}));

    const auto soundBack = clipAt(1, 0, 0).as<IAudioClipProcessor>();
    int32_t volume = 0, fadeIn = 0, fadeOut = 0;
    double pitch = 0, speed = 0;
    soundBack->GetVolume(&volume);
    soundBack->GetFades(&fadeIn, &fadeOut);
    soundBack->GetPitch(&pitch);
    soundBack->GetSpeed(&speed);
    EXPECT_EQ(volume, 60);
    EXPECT_EQ(fadeIn, 1500);
    EXPECT_EQ(fadeOut, 2500);
    EXPECT_EQ(pitch, -3.0);
    EXPECT_EQ(speed, 2.0);
}

TEST(ClipProcessors, AValueSetBackToNeutralLeavesNoSetting)
{
    Engine engine;
    const ComPtr<IClip> video = makeClip(engine, NLE_CLIP_VIDEO);
    const ComPtr<IClip> song = makeClip(engine, NLE_CLIP_AUDIO);
    const auto picture = video.as<IVideoClipProcessor>();
    const auto sound = song.as<IAudioClipProcessor>();
    picture->SetBrightness(20);
    picture->SetRotation(90);
    picture->SetCropRect({1, 2, 3, 4});
    picture->SetDrift(true, 1, 2);
    sound->SetVolume(50);
    sound->SetFades(100, 200);
    sound->SetPitch(2);
    // Four picture values give four entries. The three calls on the sound clip also give four, as
    // the fade in and the fade out count separately.
    EXPECT_EQ(dynamic_cast<engine::Clip*>(video.get())->data().settings.size(), 4);
    EXPECT_EQ(dynamic_cast<engine::Clip*>(song.get())->data().settings.size(), 4);

    // Whether a value is neutral is decided after it has been brought into range: a rotation of
    // 360 wraps to 0 and a fade of -5 becomes 0, so both remove their entries.
    picture->SetBrightness(0);
    picture->SetRotation(360);
    picture->SetCropRect({0, 0, 0, 0});
    picture->SetDrift(false, 0, 0);
    sound->SetVolume(engine::ClipSettings::kNormalVolume);
    sound->SetFades(0, -5);
    sound->SetPitch(0);
    // An empty map, not one filled with defaults: a clip set back by hand is stored like one that
    // was never touched.
    EXPECT_TRUE(dynamic_cast<engine::Clip*>(video.get())->data().settings.isEmpty());
    EXPECT_TRUE(dynamic_cast<engine::Clip*>(song.get())->data().settings.isEmpty());
}
