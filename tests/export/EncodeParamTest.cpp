// SPDX-License-Identifier: GPL-3.0-or-later
// The encoding records: their fixed layout, the code of a name, and the routines that fill a
// block (defaults, from a media record, the DVD block).

#include "export/EncodeParamFill.h"
#include "export/ExportControl.h"
#include "export/ExportKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// Checks the export's encoding blocks byte by byte and field by field: where each field lies, how
// a four-character code packs into 32 bits, and what the fill routines leave behind. The fill
// tests mostly share one path: a block is set to a known byte pattern, a routine writes into it,
// expectFilled compares the plain fields with a row of expected values, and untouchedParts tells
// whether the extension areas and the tags hold one single byte value throughout.
struct Offset {
    const char* field;
    size_t actual;
    size_t expected;
};

// The offsets hold just when the records are packed: the double video.dFrameRate lies at 12, which
// is no multiple of 8, and the next field follows at 20. A member added, widened or moved shifts
// the rows behind it.
TEST(EncodeParam, FieldsLieAtTheirFixedOffsets)
{
    // The rows bear one another out. The video extension starts at 64 and takes 6164 bytes, so the
    // audio part starts at 6228; 6228 + 6192 gives 12420 for bVideoDisable; seven tag texts of
    // 1040 bytes from 12432 on end at 19712, the size of the whole block.
    const Offset offsets[] = {
        {"video.dwFourCC", offsetof(EncodeParam, video.dwFourCC), 0},
        {"video.nWidth", offsetof(EncodeParam, video.nWidth), 4},
        {"video.nHeight", offsetof(EncodeParam, video.nHeight), 8},
        {"video.dFrameRate", offsetof(EncodeParam, video.dFrameRate), 12},
        {"video.nBitrate", offsetof(EncodeParam, video.nBitrate), 20},
        {"video.bIsVBR", offsetof(EncodeParam, video.bIsVBR), 24},
        {"video.nMaxBitrate", offsetof(EncodeParam, video.nMaxBitrate), 28},
        {"video.nResizeStyle", offsetof(EncodeParam, video.nResizeStyle), 32},
        {"video.nInterpolation", offsetof(EncodeParam, video.nInterpolation), 36},
        {"video.dwCompression", offsetof(EncodeParam, video.dwCompression), 40},
        {"video.nBitsDepth", offsetof(EncodeParam, video.nBitsDepth), 44},
        {"video.dwFormat", offsetof(EncodeParam, video.dwFormat), 48},
        {"video.dwNorm", offsetof(EncodeParam, video.dwNorm), 52},
        {"video.dwAspect", offsetof(EncodeParam, video.dwAspect), 56},
        {"video.bFieldEnc", offsetof(EncodeParam, video.bFieldEnc), 60},
        {"video.VideoParamEx", offsetof(EncodeParam, video.VideoParamEx), 64},
        {"video.VideoParamEx.useflg", offsetof(EncodeParam, video.VideoParamEx.useflg), 68},
        {"video.VideoParamEx.m_TwoPass", offsetof(EncodeParam, video.VideoParamEx.m_TwoPass), 72},
        {"video.VideoParamEx.videoEx", offsetof(EncodeParam, video.VideoParamEx.videoEx), 76},
        {"...videoEx.m_vc1ParamEx.dPeakBitRate",
         offsetof(EncodeParam, video.VideoParamEx.videoEx.m_vc1ParamEx.dPeakBitRate), 108},
        {"...videoEx.m_xvidParamEx.VHQMODE", offsetof(EncodeParam, video.VideoParamEx.videoEx.m_xvidParamEx.VHQMODE),
         84},
        {"video.VideoParamEx.audioEx", offsetof(EncodeParam, video.VideoParamEx.audioEx), 4176},
        {"audio.dwFourCC", offsetof(EncodeParam, audio.dwFourCC), 6228},
        {"audio.nSampleRate", offsetof(EncodeParam, audio.nSampleRate), 6232},
        {"audio.nChannels", offsetof(EncodeParam, audio.nChannels), 6236},
        {"audio.nBitrate", offsetof(EncodeParam, audio.nBitrate), 6240},
        {"audio.bIsVBR", offsetof(EncodeParam, audio.bIsVBR), 6244},
        {"audio.nMaxBitrate", offsetof(EncodeParam, audio.nMaxBitrate), 6248},
        {"audio.nBitsPerSample", offsetof(EncodeParam, audio.nBitsPerSample), 6252},
        {"audio.AudioParamEx", offsetof(EncodeParam, audio.AudioParamEx), 6256},
        {"bVideoDisable", offsetof(EncodeParam, bVideoDisable), 12420},
        {"bAudioDisable", offsetof(EncodeParam, bAudioDisable), 12424},
        {"dwFourCC", offsetof(EncodeParam, dwFourCC), 12428},
        {"metaDataInfo.szArtist", offsetof(EncodeParam, metaDataInfo.szArtist), 12432},
        {"metaDataInfo.szTitle", offsetof(EncodeParam, metaDataInfo.szTitle), 12432 + 1040},
        {"metaDataInfo.szTrackNumber", offsetof(EncodeParam, metaDataInfo.szTrackNumber), 12432 + 2080},
        {"metaDataInfo.szAlbum", offsetof(EncodeParam, metaDataInfo.szAlbum), 12432 + 3120},
        {"metaDataInfo.szDate", offsetof(EncodeParam, metaDataInfo.szDate), 12432 + 4160},
        {"metaDataInfo.szGenre", offsetof(EncodeParam, metaDataInfo.szGenre), 12432 + 5200},
        {"metaDataInfo.szPublisher", offsetof(EncodeParam, metaDataInfo.szPublisher), 12432 + 6240},
        {"sizeof(EncodeParam)", sizeof(EncodeParam), 19712},
        {"sizeof(VideoParam)", sizeof(VideoParam), 6228},
        {"sizeof(AudioParam)", sizeof(AudioParam), 6192},
        {"sizeof(EncodeParamEx)", sizeof(EncodeParamEx), 6164},
        {"MediaParameter.video.dwFourCC", offsetof(MediaParameter, video.dwFourCC), 4},
        {"MediaParameter.video.dFrameRate", offsetof(MediaParameter, video.dFrameRate), 16},
        {"MediaParameter.video.nBitrate", offsetof(MediaParameter, video.nBitrate), 24},
        {"MediaParameter.audio.dwFourCC", offsetof(MediaParameter, audio.dwFourCC), 28},
        {"MediaParameter.audio.nBitrate", offsetof(MediaParameter, audio.nBitrate), 40},
        {"sizeof(MediaParameter)", sizeof(MediaParameter), 44},
    };
    // EXPECT rather than ASSERT lets the loop run on, so one shifted field shows its effect on the
    // later rows too, each reported by name.
    for (const Offset& offset : offsets)
        EXPECT_EQ(offset.actual, offset.expected) << offset.field;
}

TEST(FourCC, IsATypeOfItsOwnWithTheFirstCharacterLowest)
{
    // With no implicit conversion either way, a plain number cannot slip in where a code is
    // wanted, nor a code into arithmetic.
    static_assert(!std::is_convertible_v<uint32_t, FourCC> && !std::is_convertible_v<FourCC, uint32_t>);
    // The first character goes into the lowest byte: "X" is 0x58, "i" 0x69, "v" 0x76 and "d" 0x64,
    // which reads 0x64697658 as a number. A three-letter name gets a space, 0x20, as its top byte.
    static_assert("Xvid"_fcc.word == 0x64697658u && "AAC"_fcc.word == 0x20434141u);
    uint8_t bytes[4];
    const FourCC code = "MP4"_fcc;
    // Copying the object out shows the order in memory, which is what a reader of the raw block
    // sees. Lowest byte first equals reading order on a little-endian machine.
    std::memcpy(bytes, &code, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "MP4 ");
    EXPECT_EQ("HAVC"_fcc.text(), QStringLiteral("HAVC"));
}

TEST(FourCC, StringToDWORDPadsWithSpacesAndKeepsAtMostFourBytes)
{
    // The null string is the shortest case and still gives a full code of four spaces, not zero.
    // "H264" fills the four bytes exactly, so nothing is padded or cut.
    const struct {
        QString name;
        uint32_t word;
    } cases[] = {
        {QString(), 0x20202020u},
        {QStringLiteral("AAC"), 0x20434141u},
        {QStringLiteral("H264"), 0x34363248u},
        {QStringLiteral("MP4"), "MP4 "_fcc.word},
        {QStringLiteral("Apple ProRes 42"), "Appl"_fcc.word},  // 15 bytes: only four are copied
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportControl::stringToDWORD(c.name).word, c.word) << c.name.toStdString();

    // A long name written into a record touches nothing beside its code.
    MediaParameter record;
    // The fill makes a stray write visible: the code lies at offset 4, so the record's own code at
    // 0 and the width at 8 are its direct neighbours and must still read 0x5A in each byte.
    std::memset(&record, 0x5A, sizeof record);
    record.video.dwFourCC = ExportControl::stringToDWORD(QStringLiteral("HighDefinition"));
    EXPECT_EQ(record.video.dwFourCC, "High"_fcc);
    EXPECT_EQ(record.dwFourCC.word, 0x5A5A5A5Au);
    EXPECT_EQ(record.video.nWidth, 0x5A5A5A5A);
}

// What a fill routine leaves in the fields the Part's table names.
struct Filled {
    // The expected rows set these members by position in a brace list, so a member inserted or
    // moved here shifts the values in each row below, often without a compile error among the
    // ints.
    FourCC container;
    FourCC video;
    int width;
    int height;
    double frameRate;
    int bitrate;
    // In the default and DVD rows this is 1.2 times the bitrate, as in 5,000,000 and 6,000,000.
    // The rows built from a media record keep 6,000,000 beside a bitrate of 4,000,000.
    int maxBitrate;
    // Tells apart two ways to the same record: 1 after InitEncParam and setEncParam, 0 after
    // convertMediaParameterToEncodeParam and for the DVD block.
    int resizeStyle;
    int interpolation;
    uint32_t norm;
    uint32_t aspect;
    FourCC audio;
    int sampleRate;
    int channels;
    int audioBitrate;
};

// Takes from the row what differs between the routines and compares the rest, such as the
// compression code and the sample size, with constants, since those are the same after each
// routine tested here.
void expectFilled(const EncodeParam& p, const Filled& f, const char* name)
{
    // Adds the case's name to each failure reported until the function returns; without it a
    // failing line would not tell which routine or table row it belongs to.
    SCOPED_TRACE(name);
    EXPECT_EQ(p.dwFourCC, f.container);
    EXPECT_EQ(p.video.dwFourCC, f.video);
    EXPECT_EQ(p.video.nWidth, f.width);
    EXPECT_EQ(p.video.nHeight, f.height);
    // Allows a few units in the last place, as the NTSC rate 30000/1001 has no exact binary form.
    EXPECT_DOUBLE_EQ(p.video.dFrameRate, f.frameRate);
    EXPECT_EQ(p.video.nBitrate, f.bitrate);
    EXPECT_EQ(p.video.bIsVBR, 0);
    EXPECT_EQ(p.video.nMaxBitrate, f.maxBitrate);
    EXPECT_EQ(p.video.nResizeStyle, f.resizeStyle);
    EXPECT_EQ(p.video.nInterpolation, f.interpolation);
    EXPECT_EQ(p.video.dwCompression, "YV12"_fcc);
    EXPECT_EQ(p.video.nBitsDepth, 12);
    EXPECT_EQ(p.video.dwFormat, 8u);
    EXPECT_EQ(p.video.dwNorm, f.norm);
    EXPECT_EQ(p.video.dwAspect, f.aspect);
    EXPECT_EQ(p.audio.dwFourCC, f.audio);
    EXPECT_EQ(p.audio.nSampleRate, f.sampleRate);
    EXPECT_EQ(p.audio.nChannels, f.channels);
    EXPECT_EQ(p.audio.nBitrate, f.audioBitrate);
    EXPECT_EQ(p.audio.nBitsPerSample, 16);
    EXPECT_EQ(p.bVideoDisable, 0);
    EXPECT_EQ(p.bAudioDisable, 0);
}

// Looks at the object as raw bytes, so it needs no knowledge of the fields inside. A size of 0
// gives true.
bool allBytes(const void* data, size_t size, uint8_t value)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::all_of(bytes, bytes + size, [value](uint8_t b) { return b == value; });
}

// Extensions and tags of a block, the parts no fill routine writes.
bool untouchedParts(const EncodeParam& p, uint8_t value)
{
    // Each sizeof takes in a whole area: 6164 bytes for either extension and 7280 for the tags.
    // With 0 the check asks for a cleared block; with the pattern the block was filled with, it
    // asks that a routine left these areas alone.
    return allBytes(&p.video.VideoParamEx, sizeof p.video.VideoParamEx, value)
           && allBytes(&p.audio.AudioParamEx, sizeof p.audio.AudioParamEx, value)
           && allBytes(&p.metaDataInfo, sizeof p.metaDataInfo, value);
}

// The exact ratio, about 29.97003; a rounded 29.97 would fail the comparison of doubles.
constexpr double kNtsc = 30000.0 / 1001.0;

// Codes, picture size, frame rate, bitrates and sample rate differ from what InitEncParam sets, so
// a field that was not taken over shows up as a leftover default. The two channels are the same in
// both.
MediaParameter youtubeRecord()
{
    // The empty braces zero the record first, so no field holds a random value even if one is
    // added later and not set here.
    MediaParameter record{};
    record.dwFourCC = "MMP4"_fcc;
    record.video = {"M264"_fcc, 1280, 720, 30.0, 4'000'000};
    record.audio = {"MAAC"_fcc, 44100, 2, 160'000};
    return record;
}

TEST(FillRoutines, WriteTheirTableOfValues)
{
    EncodeParam defaults;
    // Starting from 0xA5 instead of zeros proves that InitEncParam itself clears the extensions
    // and the tags.
    std::memset(&defaults, 0xA5, sizeof defaults);
    InitEncParam(&defaults);
    EXPECT_TRUE(untouchedParts(defaults, 0));
    expectFilled(defaults,
                 {"MOV "_fcc, "Xvid"_fcc, 720, 480, kNtsc, 5'000'000, 6'000'000, 1, 0, kNormNTSC, kAspect4x3,
                  "AAC "_fcc, 48000, 2, 320'000},
                 "InitEncParam");

    // Works on a copy of the initialised block, because setEncParam lays the record over what is
    // there: the maximum bitrate of 6,000,000 and resize style 1 come from the defaults, not from
    // the record.
    EncodeParam started = defaults;
    setEncParam(&started, youtubeRecord());
    expectFilled(started,
                 {"MMP4"_fcc, "M264"_fcc, 1280, 720, 30.0, 4'000'000, 6'000'000, 1, 0, kNormNTSC, kAspect4x3,
                  "MAAC"_fcc, 44100, 2, 160'000},
                 "setEncParam");

    // This routine returns a block of its own, so there is no earlier content to keep. It ends
    // with the same values as setEncParam but for resize style 0.
    const EncodeParam converted = convertMediaParameterToEncodeParam(youtubeRecord());
    EXPECT_TRUE(untouchedParts(converted, 0));
    expectFilled(converted,
                 {"MMP4"_fcc, "M264"_fcc, 1280, 720, 30.0, 4'000'000, 6'000'000, 0, 0, kNormNTSC, kAspect4x3,
                  "MAAC"_fcc, 44100, 2, 160'000},
                 "convertMediaParameterToEncodeParam");
}

TEST(FillRoutines, SetEncParamWithoutARecordLeavesTheDefaults)
{
    EncodeParam defaults;
    InitEncParam(&defaults);
    EncodeParam block = defaults;
    // An empty optional stands for no record. The whole block is compared, not just the named
    // fields, so a write to an extension or a tag would be noticed as well.
    setEncParam(&block, std::nullopt);
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bytes are meant (packed, no padding)
    EXPECT_EQ(std::memcmp(&block, &defaults, sizeof block), 0);
    // Nothing to compare here: the two calls pass when they return without touching the null
    // block.
    InitEncParam(nullptr);
    setEncParam(nullptr, youtubeRecord());
}

TEST(FillRoutines, RunTheParameterCheckOnARecord)
{
    MediaParameter record = youtubeRecord();
    // Each of the three values is slightly off. The expected block has the size brought down to
    // 1280 by 720 and the sample rate brought up to 44100, so the record's values are corrected on
    // the way and not just copied.
    record.video.nWidth = 1281;
    record.video.nHeight = 721;
    record.audio.nSampleRate = 44000;
    const EncodeParam converted = convertMediaParameterToEncodeParam(record);
    EXPECT_EQ(converted.video.nWidth, 1280);
    EXPECT_EQ(converted.video.nHeight, 720);
    EXPECT_EQ(converted.audio.nSampleRate, 44100);
}

TEST(FillRoutines, FlushTheDVDBlockFromTheRequest)
{
    // Quality 0, 1 and 2 go with video bitrates of 4, 6 and 8 million and audio bitrates of
    // 192,000, 320,000 and 448,000. The system decides height and frame rate (576 at 25, or 480 at
    // the NTSC rate), the aspect just its own flag.
    const struct {
        const char* name;
        int aspect;
        int system;
        int quality;
        Filled filled;
    } cases[] = {
        {"PAL, 4:3, best",
         1,
         1,
         2,
         {"mpg2"_fcc, "MP2V"_fcc, 720, 576, 25.0, 8'000'000, 9'600'000, 0, 2, kNormPAL, kAspect4x3, "AC3 "_fcc, 48000,
          2, 448'000}},
        {"NTSC, 16:9, good",
         0,
         0,
         0,
         {"mpg2"_fcc, "MP2V"_fcc, 720, 480, kNtsc, 4'000'000, 4'800'000, 0, 2, kNormNTSC, kAspect16x9, "AC3 "_fcc,
          48000, 2, 192'000}},
        {"NTSC, 16:9, better",
         0,
         0,
         1,
         {"mpg2"_fcc, "MP2V"_fcc, 720, 480, kNtsc, 6'000'000, 7'200'000, 0, 2, kNormNTSC, kAspect16x9, "AC3 "_fcc,
          48000, 2, 320'000}},
        {"PAL, 16:9, good",
         0,
         1,
         0,
         {"mpg2"_fcc, "MP2V"_fcc, 720, 576, 25.0, 4'000'000, 4'800'000, 0, 2, kNormPAL, kAspect16x9, "AC3 "_fcc, 48000,
          2, 192'000}},
    };
    for (const auto& c : cases) {
        EncodeParam block;
        // Unlike InitEncParam, this routine must leave the extensions and tags as they were, so
        // the pattern has to be found there again afterwards.
        std::memset(&block, 0x33, sizeof block);
        ExportRequest::DVD choices;
        // The table's 1 means 4:3 here and PAL in the next line; another number would select 16:9
        // and NTSC.
        choices.aspect4x3 = c.aspect == 1;
        choices.pal = c.system == 1;
        choices.quality = c.quality;
        flushDVDEncodeParam(&block, choices);
        expectFilled(block, c.filled, c.name);
        EXPECT_TRUE(untouchedParts(block, 0x33)) << c.name;
    }
    flushDVDEncodeParam(nullptr, {});
}

}  // namespace
