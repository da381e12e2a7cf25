// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/FourCC.h"

#include <QHash>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace engine::FourCC {
namespace {

// Checks the four bytes from the lowest up. The range 0x20 to 0x7E takes in the blank, so "dvc "
// passes, while a tag that is a small number, such as 0x00000001, fails on its control and zero
// bytes.
bool isPrintable(uint32_t code)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t byte = (code >> shift) & 0xFF;
        if (byte < 0x20 || byte > 0x7E)
            return false;
    }
    return true;
}

// The name's first four characters as a code.
uint32_t fromName(const char* name)
{
    return fromText(QString::fromLatin1(name).left(4));
}

}  // namespace

// Text longer than four characters is cut and shorter text padded, so the result always comes from
// exactly four bytes. Packing starts at the last one, which leaves the first character in the
// lowest byte: "avc1" grows from 0x31 over 0x3163 and 0x316376 to 0x31637661.
uint32_t fromText(const QString& text)
{
    const QByteArray bytes = text.toLatin1().leftJustified(4, ' ', true);
    uint32_t code = 0;
    // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over the bytes
    // already packed.
    for (int i = 3; i >= 0; --i)
        code = code << 8 | static_cast<uint8_t>(bytes.at(i));
    return code;
}

// Undoes fromText, but padding stays: the result always has four characters, and code 0 gives four
// null characters, not an empty string.
QString toText(uint32_t code)
{
    QString text;
    for (int shift = 0; shift < 32; shift += 8)
        text.append(QChar(static_cast<char16_t>((code >> shift) & 0xFF)));
    return text;
}

uint32_t ofCodec(const AVCodecParameters& codec)
{
    if (codec.codec_tag != 0 && isPrintable(codec.codec_tag))
        return codec.codec_tag;
    // Consulted only when the container's tag is zero or unprintable. Blanks at the end of an
    // entry belong to the code.
    static const QHash<int, QString> codes = {
        {AV_CODEC_ID_H264, QStringLiteral("avc1")},       {AV_CODEC_ID_HEVC, QStringLiteral("hvc1")},
        {AV_CODEC_ID_MPEG4, QStringLiteral("mp4v")},      {AV_CODEC_ID_MPEG2VIDEO, QStringLiteral("mp2v")},
        {AV_CODEC_ID_MPEG1VIDEO, QStringLiteral("mp1v")}, {AV_CODEC_ID_MJPEG, QStringLiteral("jpeg")},
        {AV_CODEC_ID_VP8, QStringLiteral("vp08")},        {AV_CODEC_ID_VP9, QStringLiteral("vp09")},
        {AV_CODEC_ID_AV1, QStringLiteral("av01")},        {AV_CODEC_ID_PRORES, QStringLiteral("apcn")},
        {AV_CODEC_ID_DVVIDEO, QStringLiteral("dvc ")},    {AV_CODEC_ID_THEORA, QStringLiteral("theo")},
        {AV_CODEC_ID_PNG, QStringLiteral("png ")},        {AV_CODEC_ID_BMP, QStringLiteral("bmp ")},
        {AV_CODEC_ID_GIF, QStringLiteral("gif ")},        {AV_CODEC_ID_TIFF, QStringLiteral("tiff")},
        {AV_CODEC_ID_WEBP, QStringLiteral("webp")},       {AV_CODEC_ID_AAC, QStringLiteral("mp4a")},
        {AV_CODEC_ID_MP3, QStringLiteral(".mp3")},        {AV_CODEC_ID_MP2, QStringLiteral(".mp2")},
        {AV_CODEC_ID_AC3, QStringLiteral("ac-3")},        {AV_CODEC_ID_EAC3, QStringLiteral("ec-3")},
        {AV_CODEC_ID_FLAC, QStringLiteral("fLaC")},       {AV_CODEC_ID_ALAC, QStringLiteral("alac")},
        {AV_CODEC_ID_OPUS, QStringLiteral("Opus")},       {AV_CODEC_ID_VORBIS, QStringLiteral("vorb")},
        {AV_CODEC_ID_WMAV2, QStringLiteral("WMA2")},      {AV_CODEC_ID_WMV3, QStringLiteral("WMV3")},
    };
    if (const auto found = codes.constFind(codec.codec_id); found != codes.constEnd())
        return fromText(found.value());
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
    // One test covers the whole PCM family, whatever the sample layout: "pcm_s16le" and
    // "pcm_f32be" both become "lpcm".
    if (descriptor && QByteArray(descriptor->name).startsWith("pcm_"))
        return fromText(QStringLiteral("lpcm"));
    // A codec outside the table gets the start of FFmpeg's name for it, so "cinepak" becomes
    // "cine"; 0 means that FFmpeg does not describe the codec.
    return descriptor ? fromName(descriptor->name) : 0;
}

uint32_t ofContainer(const AVFormatContext& context)
{
    const AVDictionaryEntry* brand = av_dict_get(context.metadata, "major_brand", nullptr, 0);
    // Blanks count towards the four characters, so QuickTime's brand "qt  " is taken as it stands.
    if (brand && qstrlen(brand->value) == 4)
        return fromText(QString::fromLatin1(brand->value));
    // The keys are complete demuxer names. A demuxer with several aliases matches only by its
    // whole comma-separated list, in FFmpeg's order.
    static const QHash<QByteArray, QString> codes = {
        {"matroska,webm", QStringLiteral("MKV ")},
        {"avi", QStringLiteral("AVI ")},
        {"mp3", QStringLiteral("MP3 ")},
        {"wav", QStringLiteral("WAVE")},
        {"flac", QStringLiteral("fLaC")},
        {"ogg", QStringLiteral("OGG ")},
        {"mpeg", QStringLiteral("MPEG")},
        {"mpegts", QStringLiteral("MP2T")},
        {"asf", QStringLiteral("ASF ")},
        {"flv", QStringLiteral("FLV ")},
        {"aac", QStringLiteral("ADTS")},
        {"aiff", QStringLiteral("AIFF")},
        {"png_pipe", QStringLiteral("PNG ")},
        {"jpeg_pipe", QStringLiteral("JPEG")},
        {"bmp_pipe", QStringLiteral("BMP ")},
        {"gif", QStringLiteral("GIF ")},
        {"tiff_pipe", QStringLiteral("TIFF")},
        {"webp_pipe", QStringLiteral("WEBP")},
        {"mov,mp4,m4a,3gp,3g2,mj2", QStringLiteral("MP4 ")},
    };
    const QByteArray name(context.iformat->name);
    // The name "image2" does not tell which kind of picture the file holds, so the code comes from
    // the first stream's codec: "png" gives "PNG ".
    if (name == "image2" && context.nb_streams > 0) {
        const AVCodecDescriptor* codec = avcodec_descriptor_get(context.streams[0]->codecpar->codec_id);
        return codec ? fromText(QString::fromLatin1(codec->name).left(4).toUpper()) : 0;
    }
    if (const auto found = codes.constFind(name); found != codes.constEnd())
        return fromText(found.value());
    // For a demuxer without an entry: "w64" gives "W64 ".
    return fromText(QString::fromLatin1(name.left(4)).toUpper());
}

}  // namespace engine::FourCC
