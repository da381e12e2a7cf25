#include "EveryClipSetting.h"

#include "engine/MediaResource.h"
#include "model/GlobalKeys.h"

const std::vector<ClipSettingChange>& everyClipSetting()
{
    using Clips = ClipOfEveryType;
    static const std::vector<ClipSettingChange> changes = {
        {"video clip: source range", [](const Clips& c) { c.video->setClipTimes({1000, 4000, 0}); }},
        {"video clip: transition length", [](const Clips& c) { c.video->setTransitionDuration(600); }},
        {"image clip: length", [](const Clips& c) { c.image->setClipTimes({0, 4500, c.image->position()}); }},
        {"audio clip: source range and position", [](const Clips& c) { c.audio->setClipTimes({500, 3000, 200}); }},
        {"record clip: source range and position", [](const Clips& c) { c.record->setClipTimes({40, 1000, 80}); }},
        {"music clip: source range and position", [](const Clips& c) { c.music->setClipTimes({2000, 6000, 120}); }},
        {"effect clip: length and position", [](const Clips& c) { c.effect->setClipTimes({0, 1500, 700}); }},
        {"title clip: length and position", [](const Clips& c) { c.title->setClipTimes({0, 2500, 1600}); }},
        {"picture-in-picture video clip: source range and position",
         [](const Clips& c) { c.pipVideo->setClipTimes({400, 1800, 160}); }},
        {"picture-in-picture image clip: length and position",
         [](const Clips& c) { c.pipImage->setClipTimes({0, 1200, 4400}); }},
        {"picture-in-picture clip: still placement",
         [](const Clips& c) { c.pipVideo->setPIPPositionConfig({{kPIPPointXKey, 0.3}, {kPIPAngleKey, 12.0}}, 0); }},
        {"picture-in-picture clip: motion moved",
         [](const Clips& c) { c.pipImage->setMotionConfig({{kPIPPointYKey, 0.7}, {kPIPScaleWidthKey, 0.25}}); }},
        {"picture-in-picture clip: mask and its placement",
         [](const Clips& c) {
             c.pipImage->setMaskResource(CommonResource::resourceWithPointer(
                 makeCom<engine::MediaResource>(engine::MediaResource::Description{
                     NLE_RESOURCE_MASK, "Star", "/library/Masks/Star/Star.png", "mask.star", 0}).get()));
             c.pipImage->setMaskParam({{0, 0}, 0.4f, 0.6f, 0.5f, 0.5f});
         }},
        {"picture-in-picture clip: chroma key", [](const Clips& c) { c.pipVideo->setKeyParam({1, 0, 0x00FF00, 30}); }},
        {"picture-in-picture clip: border",
         [](const Clips& c) { c.pipVideo->SetBorderParam({1, 5, 0, 90, 0xFF0000, 0x0000FF, 0}); }},
        {"picture-in-picture clip: shadow", [](const Clips& c) { c.pipImage->SetShadowParam({1, 12, 0, 70, 0x101010, 0}); }},
        {"record track: switched off",
         [](const Clips&) { CommonTimeline::defaultCommonTimeline().CommonTrackByType(TrackTypeRecord, 0)->setEnable(false); }},
    };
    return changes;
}

ClipOfEveryType EveryClipSettingFixture::placeClipOfEveryType()
{
    ClipOfEveryType clips;
    clips.video = placeAs<VideoClip>(ClipTypeVideo, 5000);
    giveTransition(*clips.video, 1000);
    clips.image = placeAs<VideoClip>(ClipTypeImage, 3000, 5000);
    clips.audio = placeAs<AudioClip>(ClipTypeAudio, 4000);
    clips.record = placeAs<AudioClip>(ClipTypeRecord, 2000);
    clips.music = placeAs<AudioClip>(ClipTypeMusic, 9000);
    clips.effect = placeAs<EffectClip>(ClipTypeEffect, 2000);
    clips.title = placeAs<TitleClip>(ClipTypeTitle, 3000);
    clips.pipVideo = placeAs<PIPClip>(ClipTypePIPVideo, 2000);
    clips.pipImage = placeAs<PIPClip>(ClipTypePIPImage, 2000, 4000);
    timeline().autoAdjustPIPTracks();
    return clips;
}
