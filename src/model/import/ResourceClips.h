// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/clips/CommonClip.h"
#include "model/resources/CommonResource.h"
#include "model/project/TrackType.h"

#include <memory>

class PIPClip;
class VideoClip;

// The clips a library resource becomes on the timeline, not yet on a track: a video file a
// main-track clip with its linked sound (or a picture-in-picture clip on any other track),
// sound files a sound clip of the track their type names, a picture a 5 s main-track clip (or
// a picture-in-picture clip), titles and effects 5 s clips, an intro or credit its background
// video with a title over it, a picture-in-picture object a picture-in-picture clip fitted to
// the frame's shape. Each clip has the clip type of the track it belongs on.
class ResourceClips {
public:
    // Free-length clips (pictures, titles, effects) are made this long.
    static constexpr int64_t kFreeClipLength = 5000;

    // The clips for `resource` dropped on a track of `trackType`, in the order they go on the
    // timeline; empty for a resource of no placeable type or one the engine refuses.
    static ClipList createClipsByResource(const std::shared_ptr<CommonResource>& resource, TrackType trackType);
    // A main-track video clip with its linked sound, or nullptr.
    static std::shared_ptr<VideoClip> createVideoClipsByMediaFileResource(
        const std::shared_ptr<CommonResource>& resource);
    // A picture-in-picture clip of a video (type 7) or a picture (type 8, 5 s) with the
    // shape of its source in the preview frame; nullptr for a sound file or another resource.
    static std::shared_ptr<PIPClip> createPIPClipByMediaFileResource(const std::shared_ptr<CommonResource>& resource);
    // The background video of an intro or credit (with its sound) and a 5 s title clip over
    // it; only the title when the background cannot be imported, empty when neither is made.
    static ClipList createClipsByIntroCreditResource(const std::shared_ptr<CommonResource>& resource);

    // A sound file of a kind that may carry cover art: extension mp3, m4a or wma (any case).
    static bool isCoversAudioFile(const QString& path);
};
