// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IStreamInfo.h"

#include <vector>

namespace engine {

// What probing found about one stream of a media file.
struct StreamDescription {
    bool isVideo = false;
    uint32_t type = 0;       // four-character code of the codec, lowest byte first
    double duration = 0.0;   // seconds
    int32_t bitrate = 0;     // bits per second, 0 when unknown
    NLEVideoFormat video{};  // picture streams
    NLEAudioFormat audio{};  // sound streams
};

// What probing found about a media file. All its streams form one program; cover art of a
// sound file is no picture stream.
struct MediaDescription {
    int32_t kind = 0;       // NLE_RESOURCE_VIDEO, NLE_RESOURCE_AUDIO or NLE_RESOURCE_IMAGE
    uint32_t fileType = 0;  // four-character code of the container, lowest byte first
    double duration = 0.0;  // seconds; a still picture lasts 5 s
    int32_t bitrate = 0;
    std::vector<StreamDescription> videoStreams;
    std::vector<StreamDescription> audioStreams;
    bool hasCoverArt = false;
    bool isDvdTitle = false;       // an MPEG program stream, as DVD titles are
    bool isCopyProtected = false;  // a DVD title whose packets are scrambled (CSS)
    bool isEncrypted = false;      // a movie (MP4, M4V, MOV) whose tracks are encrypted
};

}  // namespace engine
