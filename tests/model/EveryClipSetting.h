// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EditFixture.h"
#include "model/clips/EffectClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"

#include <functional>
#include <string>
#include <vector>

// One clip of every clip type, each on its track.
struct ClipOfEveryType {
    std::shared_ptr<VideoClip> video;  // with its sound, and a transition into the image
    std::shared_ptr<VideoClip> image;
    std::shared_ptr<AudioClip> audio;
    std::shared_ptr<AudioClip> record;
    std::shared_ptr<AudioClip> music;
    std::shared_ptr<EffectClip> effect;
    std::shared_ptr<TitleClip> title;
    std::shared_ptr<PIPClip> pipVideo;
    std::shared_ptr<PIPClip> pipImage;
};

// One setting of a clip (or of a track) changed away from its default.
struct ClipSettingChange {
    std::string name;
    std::function<void(const ClipOfEveryType&)> change;
};

// The one place that lists every setting the model has. Tests of what must keep every
// setting (a save and load) go over it: a new clip setting gets its row here.
const std::vector<ClipSettingChange>& everyClipSetting();

class EveryClipSettingFixture : public EditFixture {
protected:
    static ClipOfEveryType placeClipOfEveryType();

private:
    template <class Clip>
    static std::shared_ptr<Clip> placeAs(ClipType clipType, int64_t length, int64_t position = 0)
    {
        return std::static_pointer_cast<Clip>(place(clipType, length, position));
    }
};
