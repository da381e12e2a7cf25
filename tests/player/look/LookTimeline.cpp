// SPDX-License-Identifier: GPL-3.0-or-later
#include "LookTimeline.h"

#include "engine/render/StreamSource.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

namespace {

QString generatedClip()
{
    // Picture and tone both last 6 s, matching the 6000 set as the clips' source end.
    return rendertest::ffmpegFile(QStringLiteral("look-testsrc.mkv"),
                                  {"-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:duration=6", "-f", "lavfi", "-i",
                                   "sine=frequency=440:sample_rate=48000:duration=6", "-ac", "2", "-c:v", "ffv1",
                                   "-c:a", "pcm_s16le", "-shortest"});
}

}  // namespace

LookTimeline::LookTimeline()
{
    // Settings, skins and stream source are set up before the timeline is built and the clips are
    // added.
    InitAppSetting();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    render::StreamSource::attach();
    _timeline = std::make_unique<rendertest::Timeline>();
    // The same file goes in twice, here for its picture and below on the linked track for its
    // sound.
    _timeline->addFile(_timeline->main.get(), NLE_CLIP_VIDEO, generatedClip())->SetSourceEnd(6000);
    _timeline->addFile(_timeline->linkedSound.get(), NLE_CLIP_AUDIO, generatedClip())->SetSourceEnd(6000);
    // Both streams are requested once the clips are in place.
    _timeline->program->GetVideoStream(_video.put());
    _timeline->program->GetAudioStream(_audio.put());
}
