// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BenchEvents.h"
#include "BenchProject.h"
#include "engine/com/ComObject.h"
#include "engine/interfaces/IMediaStream.h"
#include "model/core/GlobalKeys.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"

namespace bench {

// Shows `pane` at the main window's preview size and lets it settle; the surface that shows
// its pictures.
inline const playback::PlayerSurface& showPane(PlayerViewController& pane)
{
    pane.resize(620, 390);
    pane.show();
    runEventsFor(50);
    return *pane.playerView()->findChild<playback::PlayerSurface*>();
}

// `project`'s streams as a request to the pane: of `type` (0 a library item, 1 the timeline).
inline QVariantMap streamsOf(const Project& project, int type)
{
    ComPtr<IMediaStream> video, audio;
    project.program->GetVideoStream(video.put());
    project.program->GetAudioStream(audio.put());
    return {{kVideoStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(video.get()))},
            {kAudioStreamKey, QVariant::fromValue(ComObject::comObjectWithPointer(audio.get()))},
            {kStreamTypeKey, type}};
}

}  // namespace bench
