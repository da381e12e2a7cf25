// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

// What the readers and writers of media through FFmpeg share (MediaFile, VobRepair, the
// capture engine).
namespace engine {

// FFmpeg's text for the error `code`.
inline QString ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Sets in `options` what opening a local media file with avformat_open_input needs: the
// "file" protocol, with "concat" for the parts of a DVD title set that MediaFile::inputUrl
// joins itself, and only the demuxers of media held in the file itself. Demuxers that read
// other files (playlists, concatenations, compositions), text shown as video and devices are
// left out, so that FFmpeg refuses such a file before it reads anything it names (a playlist
// naming a pipe would otherwise wait for a writer for ever).
void setLocalFileOptions(AVDictionary** options);

struct FFmpegPacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using FFmpegPacket = std::unique_ptr<AVPacket, FFmpegPacketDeleter>;

struct FFmpegFrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FFmpegFrame = std::unique_ptr<AVFrame, FFmpegFrameDeleter>;

struct FFmpegCodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using FFmpegCodecContext = std::unique_ptr<AVCodecContext, FFmpegCodecContextDeleter>;

// An opened input (avformat_open_input).
struct FFmpegInputDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FFmpegInput = std::unique_ptr<AVFormatContext, FFmpegInputDeleter>;

}  // namespace engine
