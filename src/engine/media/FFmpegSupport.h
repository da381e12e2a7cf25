#pragma once

#include <QString>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
}

// What the engine's readers of media files through FFmpeg share (MediaFile, VobRepair).
namespace engine {

// FFmpeg's text for the error `code`.
inline QString ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

struct FFmpegPacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using FFmpegPacket = std::unique_ptr<AVPacket, FFmpegPacketDeleter>;

}  // namespace engine
