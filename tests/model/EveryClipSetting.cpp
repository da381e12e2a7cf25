// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveryClipSetting.h"

#include "engine/program/ClipSettings.h"
#include "engine/library/LibraryResourceFactory.h"
#include "engine/program/MediaResource.h"
#include "engine/program/MotionPath.h"
#include "model/core/GlobalKeys.h"

namespace {

// Builds the table of setting changes and the set of clips they are applied to.
// placeClipOfEveryType puts the clips on the timeline and returns their wrappers in one struct; a
// row of the table is a name and a function that changes one of those clips through its setters.
// Nothing changes until a caller runs a row, and the clips must be placed by then. The helpers
// make effects, motions and transitions in memory, so no library files are read for them.
std::shared_ptr<const engine::ResourceDescriptor> libraryItem(int32_t kind, const QString& identifier)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = kind;
    descriptor->identifier = identifier;
    descriptor->name = identifier;
    return descriptor;
}

// A library effect of one parameter (0 to 100, 10 to start with).
ComPtr<INLEResource> libraryEffect()
{
    // libraryItem returns a pointer to a const descriptor, so it is copied here before the
    // effect's own fields are filled in.
    auto descriptor = std::make_shared<engine::ResourceDescriptor>(*libraryItem(NLE_RESOURCE_EFFECT, "effect.level"));
    descriptor->effect.filter = QStringLiteral("brightness");
    // The clip starts at 10; the table's row sets 65, which is within 0 to 100 and so is not
    // clamped back.
    descriptor->effect.parameters = {{QStringLiteral("Level"), NLE_EFFECT_PARAM_INTEGER, 0, 10, 100, {}}};
    return engine::makeLibraryResource(descriptor);
}

// A library motion from the left half into the middle.
std::shared_ptr<CommonResource> libraryMotion()
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>(*libraryItem(NLE_RESOURCE_MOTION, "motion.slide"));
    // Both key points begin with their defaults and just the start's centre is moved, so the path
    // ends at the default placement.
    engine::MotionPath::KeyPoint from, to;
    from.center = {0.25f, 0.5f};
    descriptor->motion.segments = engine::MotionPath::segmentsThrough({from, to});
    return CommonResource::resourceWithPointer(engine::makeLibraryResource(descriptor).get());
}

// Starting from the default mosaic keeps the defaults of the other areas; the mosaic as a whole is
// switched on and the area at index 2 is replaced.
NLEStaticMosaic oneMosaicArea()
{
    NLEStaticMosaic mosaic = engine::ClipSettings::defaultStaticMosaic();
    mosaic.enabled = 1;
    mosaic.areas[2] = {12, 1, 0.3, 0.6, 0.1, 0.2};
    return mosaic;
}

}  // namespace

// The table is built on the first call and the same vector is returned from then on. The rows
// capture nothing and take the clips as an argument, so one table serves any number of freshly
// placed sets.
const std::vector<ClipSettingChange>& everyClipSetting()
{
    using Clips = ClipOfEveryType;
    static const std::vector<ClipSettingChange> changes = {
        {"video clip: source range",
         [](const Clips& c) {
             // The times are the source range followed by the timeline position; the clip was
             // placed 5000 long, so both ends of its range move.
             c.video->setClipTimes({1000, 4000, 0});
         }},
        {"video clip: transition length", [](const Clips& c) { c.video->setTransitionDuration(600); }},
        {"video clip: transition replaced",
         [](const Clips& c) {
             // The temporary ComPtr lives until the end of the whole statement, so the raw pointer
             // taken from it is valid throughout the call. The clip already has a transition from
             // placeClipOfEveryType, which this one replaces.
             c.video->setTransitionResource(CommonResource::resourceWithPointer(
                 engine::makeLibraryResource(libraryItem(NLE_RESOURCE_TRANSITION, "transition.wipe")).get()));
         }},
        {"video clip: brightness", [](const Clips& c) { c.video->setBrightness(25); }},
        {"video clip: saturation", [](const Clips& c) { c.video->setSaturation(-40); }},
        {"video clip: contrast", [](const Clips& c) { c.video->setContrast(30); }},
        {"video clip: hue", [](const Clips& c) { c.video->setHue(-90); }},
        {"video clip: rotation", [](const Clips& c) { c.video->setRotation(90); }},
        {"video clip: mirror", [](const Clips& c) { c.video->setFlipFlag(1); }},
        {"video clip: crop",
         [](const Clips& c) {
             c.video->setCropRect({8, 4, 120, 70});
         }},
        {"video clip: face-off",
         [](const Clips& c) {
             c.video->setFaceDetectStyleParam({1, 16, QString()});
         }},
        {"video clip: tilt-shift",
         [](const Clips& c) {
             c.video->setTiltShiftParam({true, {30, 60, 20, 15, 0}});
         }},
        {"video clip: drift",
         [](const Clips& c) {
             c.video->setDriftParam({true, 0.5, 2.5});
         }},
        {"video clip: static mosaic", [](const Clips& c) { c.video->setStaticMosaic(oneMosaicArea()); }},
        {"video clip: speed of picture and sound", [](const Clips& c) { c.video->setSpeedValue(2.0); }},
        {"video clip: volume of its sound", [](const Clips& c) { c.video->setAudioVolume(70); }},
        {"image clip: rotation", [](const Clips& c) { c.image->setRotation(270); }},
        {"image clip: motion", [](const Clips& c) { c.image->setMotion(libraryMotion()); }},
        {"image clip: length",
         [](const Clips& c) {
             // Passing the clip's present position back leaves it where it is, so the row asks for
             // a new length alone, 4500 instead of 3000.
             c.image->setClipTimes({0, 4500, c.image->position()});
         }},
        {"audio clip: source range and position",
         [](const Clips& c) {
             c.audio->setClipTimes({500, 3000, 200});
         }},
        {"audio clip: volume", [](const Clips& c) { c.audio->setAudioVolume(150); }},
        {"audio clip: fade-in", [](const Clips& c) { c.audio->setFadeIn(800); }},
        {"audio clip: fade-out", [](const Clips& c) { c.audio->setFadeOut(1200); }},
        {"audio clip: pitch", [](const Clips& c) { c.audio->setPitchSemiTones(-3); }},
        {"audio clip: speed", [](const Clips& c) { c.audio->setSpeedValue(1.5); }},
        {"record clip: source range and position",
         [](const Clips& c) {
             c.record->setClipTimes({40, 1000, 80});
         }},
        {"music clip: source range and position",
         [](const Clips& c) {
             c.music->setClipTimes({2000, 6000, 120});
         }},
        {"effect clip: length and position",
         [](const Clips& c) {
             c.effect->setClipTimes({0, 1500, 700});
         }},
        {"effect clip: parameter values", [](const Clips& c) { c.effect->setEffectParams({65}); }},
        {"title clip: length and position",
         [](const Clips& c) {
             c.title->setClipTimes({0, 2500, 1600});
         }},
        {"picture-in-picture video clip: source range and position",
         [](const Clips& c) {
             c.pipVideo->setClipTimes({400, 1800, 160});
         }},
        {"picture-in-picture image clip: length and position",
         [](const Clips& c) {
             c.pipImage->setClipTimes({0, 1200, 4400});
         }},
        {"picture-in-picture clip: still placement",
         [](const Clips& c) {
             c.pipVideo->setPIPPositionConfig({{kPIPPointXKey, 0.3}, {kPIPAngleKey, 12.0}}, 0);
         }},
        {"picture-in-picture clip: motion moved",
         [](const Clips& c) {
             c.pipImage->setMotionConfig({{kPIPPointYKey, 0.7}, {kPIPScaleWidthKey, 0.25}});
         }},
        {"picture-in-picture clip: mask and its placement",
         [](const Clips& c) {
             // This row makes two changes, the mask and then its placement, so a caller that runs
             // it sees both at once.
             c.pipImage->setMaskResource(CommonResource::resourceWithPointer(
                 makeCom<engine::MediaResource>(engine::MediaResource::Description{NLE_RESOURCE_MASK, "Star",
                                                                                   "/library/Masks/Star/Star.png",
                                                                                   "mask.star", 0})
                     .get()));
             c.pipImage->setMaskParam({{0, 0}, 0.4f, 0.6f, 0.5f, 0.5f});
         }},
        {"picture-in-picture clip: chroma key",
         [](const Clips& c) {
             c.pipVideo->setKeyParam({1, 0, 0x00FF00, 30});
         }},
        {"picture-in-picture clip: border",
         [](const Clips& c) {
             c.pipVideo->SetBorderParam({1, 5, 0, 90, 0xFF0000, 0x0000FF, 0});
         }},
        {"picture-in-picture clip: shadow",
         [](const Clips& c) {
             c.pipImage->SetShadowParam({1, 12, 0, 70, 0x101010, 0});
         }},
    };
    return changes;
}

// Places the clips with lengths and positions that the table's rows then move away from. placeAs
// casts without a check, so the wrapper type named must fit the clip type: images are VideoClip,
// and record and music clips are AudioClip.
ClipOfEveryType EveryClipSettingFixture::placeClipOfEveryType()
{
    ClipOfEveryType clips;
    clips.video = placeAs<VideoClip>(ClipType::Video, 5000);
    giveTransition(*clips.video, 1000);
    // The image starts at 5000, exactly where the video ends, so the video's transition has a clip
    // to lead into.
    clips.image = placeAs<VideoClip>(ClipType::Image, 3000, 5000);
    clips.audio = placeAs<AudioClip>(ClipType::Audio, 4000);
    clips.record = placeAs<AudioClip>(ClipType::Record, 2000);
    clips.music = placeAs<AudioClip>(ClipType::Music, 9000);
    // placeAs takes no resource, so the effect clip is made directly on the service. Its length of
    // 2000 is set on the engine clip before it is wrapped and added to the track.
    ComPtr<IClip> effect;
    timeline().service()->CreateClip({NLE_CLIP_EFFECT, libraryEffect().get()}, effect.put());
    effect->SetSourceEnd(2000);
    clips.effect = EffectClip::clipWithPointer(effect.get());
    clips.effect->setClipType(ClipType::Effect);
    // The ASSERT macros need a function that returns void, so a failed add is recorded here and
    // the placing goes on.
    EXPECT_TRUE(track(TrackType::Effect)->addClip(clips.effect, 0));
    clips.title = placeAs<TitleClip>(ClipType::Title, 3000);
    clips.pipVideo = placeAs<PIPClip>(ClipType::PIPVideo, 2000);
    clips.pipImage = placeAs<PIPClip>(ClipType::PIPImage, 2000, 4000);
    // Comes after the last picture-in-picture clip is placed, so the adjustment covers both of
    // them.
    timeline().autoAdjustPIPTracks();
    return clips;
}
