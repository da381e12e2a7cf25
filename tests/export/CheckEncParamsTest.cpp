// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter checker, made as the export makes it, correcting blocks FFmpeg's encoders
// would refuse.

#include "engine/com/ComPtr.h"
#include "export/EncodeParamFill.h"
#include "export/ExportComponents.h"
#include "export/ICheckEncParams.h"
#include "player/ComponentFactory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Feeds encode blocks to the parameter checker and compares them with the values expected after
// correction. The checker edits the caller's block in place, so a test fills a block, calls
// CheckParam on it and reads the same block again. The export components are registered before the
// checker is created, because creation by class id depends on that registration. A table covers
// single codecs and containers, while two further tests compare whole blocks byte for byte, to
// show that an acceptable block or one with an unknown code is left as it was.
ComPtr<ICheckEncParams> makeChecker()
{
    registerExportComponents();
    ComPtr<ICheckEncParams> checker;
    EXPECT_EQ(CoCreateInstance(CLSID_CCheckEncParams, IID_ICheckEncParams, checker.putVoid()), NLE_OK);
    return checker;
}

// Rows fill this by position, so the order of the fields is part of the table: swapping two of the
// int fields would still compile and silently change what the rows mean. One type serves both
// sides, so a row also states the values that must survive the check.
struct Streams {
    int width;
    int height;
    double frameRate;
    int bitrate;
    int sampleRate;
    int channels;
    int audioBitrate;
};

// The operands are doubles because integer division would give 23 here and 29 below. The quotient
// is about 23.976, and the comparison is tight enough that a rounded 23.976 from the checker would
// fail.
constexpr double kNtscFilm = 24000.0 / 1001.0;
constexpr double kNtsc = 30000.0 / 1001.0;

// Corrections can combine within one row. MPEG audio asked for 6 channels at 150'000 comes back
// with 2 channels at 160'000, and a block of zeros comes back with usable values in all seven
// fields.
TEST(CheckEncParams, CorrectsWhatTheEncodersRefuse)
{
    const struct {
        const char* name;
        // The three codes together decide the limits, not the codec alone: AAC at 48000 Hz stays
        // as asked in "MP4 ", but in "FLV " it drops to 44100 Hz, and 6 channels become 2.
        FourCC container, video, audio;
        Streams asked;
        // Uncompressed sound is asked for with a bit rate of 0 and gets one worked out from its
        // format at 16 bits a sample: 44100 * 2 * 16 = 1'411'200, and 48000 * 2 * 16 = 1'536'000.
        Streams corrected;
    } cases[] = {
        {"odd size for 4:2:0",
         "MP4 "_fcc,
         "H264"_fcc,
         "AAC "_fcc,
         {641, 361, 25, 2'000'000, 48000, 2, 128'000},
         {640, 360, 25, 2'000'000, 48000, 2, 128'000}},
        {"television rates made exact",
         "MP4 "_fcc,
         "H264"_fcc,
         "AAC "_fcc,
         {1920, 1080, 23.97, 8'000'000, 44100, 2, 256'000},
         {1920, 1080, kNtscFilm, 8'000'000, 44100, 2, 256'000}},
        {"23 fps to MPEG-2",
         "VOB "_fcc,
         "M2V "_fcc,
         "AC3 "_fcc,
         {720, 480, 23, 6'000'000, 48000, 2, 192'000},
         {720, 480, kNtscFilm, 6'000'000, 48000, 2, 192'000}},
        {"15 fps to high-quality MPEG-2",
         "VOB "_fcc,
         "HMP2"_fcc,
         "MP2A"_fcc,
         {1280, 720, 15, 8'000'000, 48000, 2, 192'000},
         {1280, 720, kNtscFilm, 8'000'000, 48000, 2, 192'000}},
        {"6 channels to MPEG audio, odd bit rate",
         "MPG "_fcc,
         "MPG1"_fcc,
         "MP2A"_fcc,
         {352, 240, kNtsc, 1'500'000, 44100, 6, 150'000},
         {352, 240, kNtsc, 1'500'000, 44100, 2, 160'000}},
        {"MPEG audio below 32 kHz",
         "MPG "_fcc,
         "MPG1"_fcc,
         "MP2A"_fcc,
         {352, 240, kNtsc, 1'500'000, 22050, 2, 320'000},
         {352, 240, kNtsc, 1'500'000, 22050, 2, 160'000}},
        {"sample rate AC-3 lacks",
         "MKV "_fcc,
         "H264"_fcc,
         "AC3 "_fcc,
         {1280, 720, 30, 4'000'000, 22050, 6, 384'000},
         {1280, 720, 30, 4'000'000, 32000, 6, 384'000}},
        {"sample rate MP3 lacks",
         "AVI "_fcc,
         "Xvid"_fcc,
         "MP3 "_fcc,
         {640, 480, 30, 1'500'000, 96000, 2, 500'000},
         {640, 480, 30, 1'500'000, 48000, 2, 320'000}},
        {"sample rate the container lacks",
         "FLV "_fcc,
         "FLV1"_fcc,
         "AAC "_fcc,
         {640, 360, 30, 900'000, 48000, 6, 128'000},
         {640, 360, 30, 900'000, 44100, 2, 128'000}},
        {"Opus at 44.1 kHz",
         "WEBM"_fcc,
         "VP90"_fcc,
         "OPUS"_fcc,
         {1280, 720, 30, 2'000'000, 44100, 2, 128'000},
         {1280, 720, 30, 2'000'000, 48000, 2, 128'000}},
        {"Vorbis surround at a stereo rate",
         "WEBM"_fcc,
         "VP80"_fcc,
         "VORB"_fcc,
         {1280, 720, 30, 2'000'000, 48000, 6, 64'000},
         {1280, 720, 30, 2'000'000, 48000, 6, 192'000}},
        {"WMA surround",
         "WMV "_fcc,
         "WMV2"_fcc,
         "WMA2"_fcc,
         {640, 480, 30, 1'500'000, 96000, 6, 16'000},
         {640, 480, 30, 1'500'000, 48000, 2, 24'000}},
        {"player's largest picture",
         "M4V "_fcc,
         "I264"_fcc,
         "AAC "_fcc,
         {1280, 720, 30, 5'000'000, 44100, 2, 128'000},
         {640, 360, 30, 2'500'000, 44100, 2, 128'000}},
        {"H.263 sizes",
         "3GP "_fcc,
         "H263"_fcc,
         "AAC "_fcc,
         {320, 240, 15, 300'000, 22050, 2, 64'000},
         {352, 288, 15, 300'000, 22050, 2, 64'000}},
        {"DV size and rate",
         "DV  "_fcc,
         "dvsd"_fcc,
         "PCM "_fcc,
         {640, 480, 25, 0, 44100, 2, 0},
         {720, 480, kNtsc, 0, 44100, 2, 1'411'200}},
        {"ProRes keeps full-height chroma",
         "MOV "_fcc,
         "apcn"_fcc,
         "PCM "_fcc,
         {1921, 1081, 24, 0, 48000, 2, 0},
         {1920, 1081, 24, 0, 48000, 2, 1'536'000}},
        {"nothing chosen",
         "MP4 "_fcc,
         "H264"_fcc,
         "AAC "_fcc,
         {0, 0, 0, 0, 0, 0, 0},
         {720, 480, 25, 64'000, 48000, 2, 32'000}},
        {"tiny and huge",
         "MKV "_fcc,
         "H264"_fcc,
         "AAC "_fcc,
         {3, 9000, 500, 900'000'000, 44100, 2, 9'000'000},
         {16, 4096, 60, 100'000'000, 44100, 2, 512'000}},
    };
    const ComPtr<ICheckEncParams> checker = makeChecker();
    // A null checker has to end the test here, since the loop calls through it.
    ASSERT_TRUE(checker);
    for (const auto& c : cases) {
        // All rows share the same expectations below, so without the row's name a failure would
        // not tell which case broke.
        SCOPED_TRACE(c.name);
        EncodeParam block;
        // A fresh block for each row keeps one row's corrections out of the next, and gives the
        // fields that the row does not set their initial values.
        InitEncParam(&block);
        block.dwFourCC = c.container;
        block.video.dwFourCC = c.video;
        block.audio.dwFourCC = c.audio;
        block.video.nWidth = c.asked.width;
        block.video.nHeight = c.asked.height;
        block.video.dFrameRate = c.asked.frameRate;
        block.video.nBitrate = c.asked.bitrate;
        block.audio.nSampleRate = c.asked.sampleRate;
        block.audio.nChannels = c.asked.channels;
        block.audio.nBitrate = c.asked.audioBitrate;
        // NLE_OK is expected even when values were changed, so the result alone does not tell a
        // caller that the block was corrected.
        EXPECT_EQ(checker->CheckParam(&block), NLE_OK);
        EXPECT_EQ(block.video.nWidth, c.corrected.width);
        EXPECT_EQ(block.video.nHeight, c.corrected.height);
        EXPECT_DOUBLE_EQ(block.video.dFrameRate, c.corrected.frameRate);
        EXPECT_EQ(block.video.nBitrate, c.corrected.bitrate);
        EXPECT_EQ(block.audio.nSampleRate, c.corrected.sampleRate);
        EXPECT_EQ(block.audio.nChannels, c.corrected.channels);
        EXPECT_EQ(block.audio.nBitrate, c.corrected.audioBitrate);
    }
}

// Checks two things in turn: a block made for DVD passes through unchanged, and the same block
// pushed outside the limits is brought back to them.
TEST(CheckEncParams, KeepsTheDVDBlockWithinDVDLimits)
{
    EncodeParam block;
    InitEncParam(&block);
    flushDVDEncodeParam(&block, {});
    // The copy must be taken before CheckParam, which writes into the block. Comparing whole
    // blocks also catches a change to a field that the table above never looks at.
    const EncodeParam flushed = block;
    const ComPtr<ICheckEncParams> checker = makeChecker();
    ASSERT_EQ(checker->CheckParam(&block), NLE_OK);
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bytes are meant (packed, no padding)
    EXPECT_EQ(std::memcmp(&block, &flushed, sizeof block), 0) << "a DVD block is already one the encoders take";

    // The codes are still those of the DVD block, so only the values set here are out of line. A
    // height of 540 is 36 lines from 576 and 60 from 480, so 576 is expected, and with it 25 fps
    // although 30 was asked for.
    block.video.nWidth = 640;
    block.video.nHeight = 540;
    block.video.dFrameRate = 30;
    block.video.nBitrate = 12'000'000;
    // Both rates are above the limit, and both must come down to 9'800'000; lowering only the
    // average would leave a peak that DVD does not allow.
    block.video.nMaxBitrate = 14'000'000;
    block.audio.nSampleRate = 44100;
    ASSERT_EQ(checker->CheckParam(&block), NLE_OK);
    EXPECT_EQ(block.video.nWidth, 720);
    EXPECT_EQ(block.video.nHeight, 576);
    EXPECT_DOUBLE_EQ(block.video.dFrameRate, 25.0);
    EXPECT_EQ(block.video.nBitrate, 9'800'000);
    EXPECT_EQ(block.video.nMaxBitrate, 9'800'000);
    EXPECT_EQ(block.audio.nSampleRate, 48000);
}

// An unknown code must be refused before anything is corrected, so that a caller gets back exactly
// what it passed.
TEST(CheckEncParams, LeavesABlockWithAnUnknownCodeAlone)
{
    const ComPtr<ICheckEncParams> checker = makeChecker();
    EncodeParam block;
    InitEncParam(&block);
    block.video.dwFourCC = "WMV3"_fcc;
    // An odd width is one the checker would normally change, as 641 becomes 640 in the table. If
    // it corrected first and looked up the codes afterwards, the byte comparison below would fail.
    block.video.nWidth = 641;
    const EncodeParam before = block;
    EXPECT_EQ(checker->CheckParam(&block), NLE_NOT_FOUND);
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bytes are meant (packed, no padding)
    EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
    // A null block has its own result, distinct from the one for an unknown code.
    EXPECT_EQ(checker->CheckParam(nullptr), NLE_INVALID_ARG);
}

}  // namespace
