// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/UploadMediaParameter.h"

namespace sharing {

// Writes the fixed container, video and audio settings into a copy of the caller's record and
// takes size and bit rate from a table; fields not set here keep the caller's values.
MediaParameter uploadMediaParameter(int quality, MediaParameter record)
{
    record.dwFourCC = "MMP4"_fcc;
    record.video.dwFourCC = "M264"_fcc;
    struct Size {
        int32_t width, height, bitrate;
    };
    static constexpr Size kSizes[] = {{640, 480, 2000000}, {1280, 720, 4000000}, {1920, 1080, 8000000}};
    // The bound must match the rows of kSizes: quality 3 or -1 skips the table.
    if (quality >= 0 && quality < 3) {
        record.video.nWidth = kSizes[quality].width;
        record.video.nHeight = kSizes[quality].height;
        record.video.nBitrate = kSizes[quality].bitrate;
    }
    record.video.dFrameRate = 30.0;
    record.audio.dwFourCC = "MAAC"_fcc;
    record.audio.nSampleRate = 44100;
    record.audio.nChannels = 2;
    record.audio.nBitrate = 160000;
    return record;
}

}  // namespace sharing
