// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleClipFixture.h"

#include "engine/interfaces/IClip.h"
#include "engine/interfaces/INLEService.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"

#include <gtest/gtest.h>

// Has the engine create the clip, wraps it in a TitleClip, and adds that wrapper to the first
// title track of the default timeline. A refused add fails the running test, but the clip is still
// returned.
std::shared_ptr<TitleClip> placeTitleClip(INLEResource* caption, int64_t position)
{
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    ComPtr<IClip> engineClip;
    timeline.service()->CreateClip({NLE_CLIP_TITLE, caption}, engineClip.put());
    auto clip = TitleClip::clipWithPointer(engineClip.get());
    clip->setClipType(ClipType::Title);
    EXPECT_TRUE(timeline.CommonTrackByType({TrackType::Title, 0})->addClip(clip, position));
    return clip;
}
