// SPDX-License-Identifier: GPL-3.0-or-later
#include "PIPLookClip.h"

#include "EngineTestSupport.h"
#include "engine/interfaces/INLEService.h"
#include "model/clips/PIPClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"

// Creates the engine clip first, then wraps it in the model clip and adds that to the timeline, so
// the timeline's service must be initialised before this is called.
std::shared_ptr<PIPClip> placeLookPipClip()
{
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    ComPtr<IClip> engineClip;
    timeline.service()->CreateClip(
        {NLE_CLIP_PIP_VIDEO,
         enginetest::makeResource(NLE_RESOURCE_VIDEO, QStringLiteral("/media/pip.mov"), 4000).get()},
        engineClip.put());
    auto clip = PIPClip::clipWithPointer(engineClip.get());
    clip->setClipType(ClipType::PIPVideo);
    // Looked up by type and index 0; the track must already exist.
    timeline.CommonTrackByType({TrackType::PIP, 0})->addClip(clip, 0);
    return clip;
}
