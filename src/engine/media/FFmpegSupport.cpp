// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/FFmpegSupport.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace engine {
namespace {

// Demuxers that read other files or show text as video.
bool isRefusedFormat(const QByteArray& name)
{
    static const QList<QByteArray> refused = {"tty", "concat", "hls", "dash", "imf", "ffmetadata", "sdp"};
    return refused.contains(name);
}

bool isDevice(const AVInputFormat& format)
{
    if (!format.priv_class)
        return false;
    const AVClassCategory category = format.priv_class->category;
    return category == AV_CLASS_CATEGORY_DEVICE_INPUT || category == AV_CLASS_CATEGORY_DEVICE_VIDEO_INPUT
           || category == AV_CLASS_CATEGORY_DEVICE_AUDIO_INPUT;
}

// FFmpeg's demuxers less the refused ones and devices, as its "format_whitelist" option.
QByteArray readableFormats()
{
    QByteArrayList names;
    void* position = nullptr;
    while (const AVInputFormat* format = av_demuxer_iterate(&position)) {
        const QByteArray name(format->name);  // a comma-separated list of names
        const QByteArrayList aliases = name.split(',');
        if (!isDevice(*format) && std::none_of(aliases.begin(), aliases.end(), isRefusedFormat))
            names.append(name);
    }
    return names.join(',');
}

}  // namespace

void setLocalFileOptions(AVDictionary** options)
{
    static const QByteArray formats = readableFormats();
    av_dict_set(options, "protocol_whitelist", "file,concat", 0);
    av_dict_set(options, "format_whitelist", formats.constData(), 0);
}

}  // namespace engine
