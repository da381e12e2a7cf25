#include "EveryClipSetting.h"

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
