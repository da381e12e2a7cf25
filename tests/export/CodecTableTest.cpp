// SPDX-License-Identifier: GPL-3.0-or-later
// The codec table against the FFmpeg the editor runs on: every muxer, encoder, pixel format
// and setting it names exists there, and a block becomes the avformat consumer's properties.

#include "export/CodecTable.h"
#include "export/EncodeParamFill.h"
#include "export/ExportKeys.h"

#include <gtest/gtest.h>

#include <set>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace {

// Settings MLT's avformat consumer reads itself rather than handing them to FFmpeg.
const std::set<std::string> kConsumerOwnSettings = {"pix_fmt", "vtag"};

// Sets an option the way the avformat consumer does: by its name, or by the name without its
// "v" or "a" when only that exists. True when FFmpeg took the value.
bool setsOption(void* context, const char* name, const char* value, char streamPrefix)
{
    // The full name is tried first, so an option that really begins with the prefix letter keeps
    // it; "vprofile" becomes "profile" only if the search finds no "vprofile". Muxer options are
    // passed with a prefix of 0, which matches no letter, so their names are never shortened.
    const char* ffmpegName = name;
    if (!av_opt_find(context, name, nullptr, 0, AV_OPT_SEARCH_CHILDREN) && name[0] == streamPrefix)
        ++ffmpegName;
    // Setting fails for a value FFmpeg cannot parse or that is out of range as well as for an
    // unknown name, so this checks both halves of the pair. Searching the children reaches the
    // private options of the encoder or muxer.
    return av_opt_set(context, ffmpegName, value, AV_OPT_SEARCH_CHILDREN) == 0;
}

// An unknown format name turns into AV_PIX_FMT_NONE, which is also the list's terminator. The loop
// stops before comparing the terminator, so such a name gives false, as does an encoder that
// publishes no list.
bool encoderTakes(const AVCodec* codec, const char* pixelFormat)
{
    const AVPixelFormat wanted = av_get_pix_fmt(pixelFormat);
    for (const AVPixelFormat* format = codec->pix_fmts; format && *format != AV_PIX_FMT_NONE; ++format) {
        if (*format == wanted)
            return true;
    }
    return false;
}

// The options are set on a context that is never opened, so this shows that FFmpeg accepts them
// one by one, not that the encoder would start with all of them together.
void expectEncoderOptions(const AVCodec* codec, const std::vector<ConsumerOption>& options, char streamPrefix)
{
    // Passing the codec makes the context carry the encoder's private options; without it the
    // search for them would find nothing.
    AVCodecContext* context = avcodec_alloc_context3(codec);
    ASSERT_NE(context, nullptr);
    for (const auto& [name, value] : options) {
        // This branch has to come first: "pix_fmt" is also among the consumer's own settings, so
        // the next test would skip it without checking its value.
        if (std::string(name) == "pix_fmt") {
            EXPECT_TRUE(encoderTakes(codec, value)) << codec->name << " " << value;
        } else if (!kConsumerOwnSettings.count(name)) {
            EXPECT_TRUE(setsOption(context, name, value, streamPrefix)) << codec->name << " " << name << "=" << value;
        }
    }
    avcodec_free_context(&context);
}

// Inserting a word that is already in the set reports false, so the second entry with a given code
// fails and is named in the message. Duplicates would leave a lookup by code ambiguous.
template <class Entry>
void expectUniqueCodes(const std::vector<Entry>& entries)
{
    std::set<uint32_t> codes;
    for (const Entry& entry : entries)
        EXPECT_TRUE(codes.insert(entry.code.word).second) << entry.code.text().toStdString();
}

TEST(CodecTable, NamesOnlyMuxersAndTheirSettingsThatFFmpegHas)
{
    expectUniqueCodes(CodecTable::containers());
    for (const ContainerEntry& entry : CodecTable::containers()) {
        AVFormatContext* context = nullptr;
        // With no file name given, the muxer's name alone has to pick the format, so a name that
        // FFmpeg lacks gives a negative result.
        ASSERT_GE(avformat_alloc_output_context2(&context, nullptr, entry.muxer, nullptr), 0) << entry.muxer;
        for (const auto& [name, value] : entry.options)
            EXPECT_TRUE(setsOption(context, name, value, 0)) << entry.muxer << " " << name;
        avformat_free_context(context);
    }
}

// Encoders are looked up by name, not by codec id, because the table names particular ones such as
// libx264. The result therefore depends on what the installed FFmpeg was built with.
TEST(CodecTable, NamesOnlyVideoEncodersAndTheirSettingsThatFFmpegHas)
{
    expectUniqueCodes(CodecTable::videoCodecs());
    for (const VideoCodecEntry& entry : CodecTable::videoCodecs()) {
        SCOPED_TRACE(entry.code.text().toStdString());
        const AVCodec* codec = avcodec_find_encoder_by_name(entry.encoder);
        ASSERT_NE(codec, nullptr) << entry.encoder;
        EXPECT_EQ(codec->type, AVMEDIA_TYPE_VIDEO);
        EXPECT_TRUE(encoderTakes(codec, entry.pixelFormat)) << entry.pixelFormat;
        expectEncoderOptions(codec, entry.options, 'v');
        // A fixed format can bring options of its own beyond the entry's, so those are tried on
        // the same encoder too.
        for (const FixedVideoFormat& format : entry.fixedFormats)
            expectEncoderOptions(codec, format.options, 'v');
    }
}

TEST(CodecTable, NamesOnlyAudioEncodersAndTheirSettingsThatFFmpegHas)
{
    expectUniqueCodes(CodecTable::audioCodecs());
    for (const AudioCodecEntry& entry : CodecTable::audioCodecs()) {
        SCOPED_TRACE(entry.code.text().toStdString());
        const AVCodec* codec = avcodec_find_encoder_by_name(entry.encoder);
        ASSERT_NE(codec, nullptr) << entry.encoder;
        EXPECT_EQ(codec->type, AVMEDIA_TYPE_AUDIO);
        expectEncoderOptions(codec, entry.options, 'a');
    }
}

// Compares the complete list in order: container, then video, then audio. An extra, missing or
// moved property fails, and the picture size and frame rate are not expected among these
// properties.
TEST(CodecTable, GivesTheConsumerPropertiesOfAnUploadBlock)
{
    MediaParameter record{};
    record.dwFourCC = "MMP4"_fcc;
    record.video = {"M264"_fcc, 1280, 720, 30.0, 4'000'000};
    record.audio = {"MAAC"_fcc, 44100, 2, 160'000};
    const auto properties = CodecTable::consumerProperties(convertMediaParameterToEncodeParam(record));
    ASSERT_TRUE(properties);
    const QList<ConsumerProperties::Property> expected = {
        {"f", "mp4"},           {"movflags", "+faststart"}, {"vcodec", "libx264"}, {"pix_fmt", "yuv420p"},
        {"vprofile", "high"},   {"rc-lookahead", "10"},     {"vb", "4000000"},     {"acodec", "aac"},
        {"frequency", "44100"}, {"channels", "2"},          {"ab", "160000"},
    };
    EXPECT_EQ(properties->properties(), expected);
}

TEST(CodecTable, GivesTheConsumerPropertiesOfTheDVDBlock)
{
    const struct {
        int system;
        // The picture group lasts about 0.6 s in both systems: 15 frames at 25 fps for PAL, 18 at
        // 29.97 for NTSC.
        QByteArray gop;
    } cases[] = {{1, "15"}, {0, "18"}};
    for (const auto& c : cases) {
        EncodeParam block;
        InitEncParam(&block);
        ExportRequest::DVD choices;
        choices.pal = c.system == 1;
        choices.quality = 2;
        flushDVDEncodeParam(&block, choices);
        const auto properties = CodecTable::consumerProperties(block);
        ASSERT_TRUE(properties);
        EXPECT_EQ(properties->value("f"), "dvd");
        // The streams have to fit under this total: the video peak of 9'600'000 plus 448'000 for
        // sound is 10'048'000, just below 10'080'000.
        EXPECT_EQ(properties->value("muxrate"), "10080000");
        EXPECT_EQ(properties->value("packetsize"), "2048");
        EXPECT_EQ(properties->value("vcodec"), "mpeg2video");
        EXPECT_EQ(properties->value("g"), c.gop);
        EXPECT_EQ(properties->value("vb"), "8000000");
        EXPECT_EQ(properties->value("vminrate"), "8000000");  // a constant rate
        EXPECT_EQ(properties->value("vmaxrate"), "9600000");
        // 224 KiB expressed in bits: 224 * 1024 * 8 = 1'835'008.
        EXPECT_EQ(properties->value("vbufsize"), "1835008");
        EXPECT_EQ(properties->value("acodec"), "ac3");
        EXPECT_EQ(properties->value("frequency"), "48000");
        EXPECT_EQ(properties->value("ab"), "448000");
    }
}

// One block is changed step by step, so each stage keeps what the earlier ones set; the sound, for
// instance, stays PCM throughout.
TEST(CodecTable, UsesTheRightSettingsOfEachStream)
{
    EncodeParam block;
    InitEncParam(&block);
    block.dwFourCC = "MOV "_fcc;
    block.video.dwFourCC = "apcn"_fcc;
    block.audio.dwFourCC = "PCM "_fcc;
    auto properties = CodecTable::consumerProperties(block);
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value("vcodec"), "prores_ks");
    EXPECT_EQ(properties->value("pix_fmt"), "yuv422p10le");
    // Absence is what matters here, so the test asks whether the property exists instead of
    // comparing its value.
    EXPECT_FALSE(properties->contains("vb")) << "the intermediate codec sets its own rate";
    EXPECT_FALSE(properties->contains("ab")) << "uncompressed sound has the rate of its format";

    block.dwFourCC = "DV  "_fcc;
    block.video.dwFourCC = "dvsd"_fcc;
    block.video.nWidth = 720;
    // The height has to be set along with the code, because the expected pixel format belongs to
    // the 480-line form of DV.
    block.video.nHeight = 480;
    properties = CodecTable::consumerProperties(block);
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value("pix_fmt"), "yuv411p") << "NTSC DV samples colour 4:1:1";

    // With video disabled the block still yields properties although its video code is "none":
    // "vn" takes the place of the encoder.
    block.bVideoDisable = 1;
    block.video.dwFourCC = "none"_fcc;
    properties = CodecTable::consumerProperties(block);
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value("vn"), "1");
    EXPECT_FALSE(properties->contains("vcodec"));
}

// Any one of the three codes being unknown must give no properties at all, not a partial set that
// would export with a stream missing.
TEST(CodecTable, YieldsNothingForACodeItLacks)
{
    EncodeParam block;
    InitEncParam(&block);
    // The starting block has to be accepted, otherwise the refusals below would prove nothing.
    // Each copy then differs from it in a single code, which must be the cause.
    EXPECT_TRUE(CodecTable::consumerProperties(block));
    EncodeParam unknownContainer = block;
    unknownContainer.dwFourCC = "WMV3"_fcc;
    EncodeParam unknownVideo = block;
    unknownVideo.video.dwFourCC = "WMV3"_fcc;
    EncodeParam unknownAudio = block;
    unknownAudio.audio.dwFourCC = "    "_fcc;
    for (const EncodeParam& unknown : {unknownContainer, unknownVideo, unknownAudio})
        EXPECT_FALSE(CodecTable::consumerProperties(unknown));
    EXPECT_EQ(CodecTable::video("WMV3"_fcc), nullptr);
}

}  // namespace
