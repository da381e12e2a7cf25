// SPDX-License-Identifier: GPL-3.0-or-later
// Real conversions of a generated timeline (a red and a blue clip with a tone, 2 s; 1 s for
// the profile rows) through MediaConverterControl and the converter on MLT's avformat
// consumer: every profile row (one test each, so they run in parallel) and the upload and DVD
// blocks give files of the asked container, codecs, size, rate and channels; at another rate
// the clips keep their times; a song longer than the film plays to its end; H.264 keeps the
// clips' colours at every size; a DVD shows clips
// and a still whole; a frame of another shape than the project's shows the whole picture with
// bars; the H.264 encoder's look-ahead; the memory of the pictures in flight given back at the
// end; progress climbs to 100 before one end; pause, stop and the failures.

#include "RenderFixtures.h"
#include "ShippedProfiles.h"

#include "engine/interfaces/IMediaStream.h"
#include "export/CodecTable.h"
#include "export/ConversionNotices.h"
#include "export/EncodeParamFill.h"
#include "export/ExportKeys.h"
#include "export/MediaConverterControl.h"
#include "platform/NotificationCenter.h"
#include "player/CVideoEffectStream.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <malloc.h>
#include <mlt++/Mlt.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

using namespace rendertest;
using namespace exporttest;

namespace {

constexpr int kConvertTimeout = 120'000;

struct ProbedFile {
    QString demuxer;
    AVCodecID video = AV_CODEC_ID_NONE;
    AVCodecID audio = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    int64_t frames = 0;
    AVRational aspect{0, 1};
    int channels = 0;
    int sampleRate = 0;
};

ProbedFile probeFile(const QString& path)
{
    ProbedFile probed;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return probed;
    avformat_find_stream_info(input, nullptr);
    probed.demuxer = QString::fromLatin1(input->iformat->name);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVCodecParameters* codec = stream->codecpar;
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
            probed.video = codec->codec_id;
            probed.width = codec->width;
            probed.height = codec->height;
            probed.frameRate = av_q2d(stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate);
            probed.frames = stream->nb_frames;
            probed.aspect = av_guess_sample_aspect_ratio(input, const_cast<AVStream*>(stream), nullptr);
        } else if (codec->codec_type == AVMEDIA_TYPE_AUDIO) {
            probed.audio = codec->codec_id;
            probed.channels = codec->ch_layout.nb_channels;
            probed.sampleRate = codec->sample_rate;
        }
    }
    avformat_close_input(&input);
    return probed;
}

// The demuxer FFmpeg reads a muxer's files with.
QString demuxerOf(const char* muxer)
{
    QString name = QString::fromLatin1(muxer);
    for (const auto& [family, demuxer] :
         std::initializer_list<std::pair<const char*, const char*>>{{"mp4 mov ipod psp 3gp", "mov,mp4,m4a,3gp,3g2,mj2"},
                                                                    {"dvd vob mpeg", "mpeg"},
                                                                    {"matroska webm", "matroska,webm"}}) {
        if (QString::fromLatin1(family).split(QLatin1Char(' ')).contains(name))
            return QString::fromLatin1(demuxer);
    }
    return name;
}

AVCodecID encoderId(const char* encoder)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    return codec ? codec->id : AV_CODEC_ID_NONE;
}

// A block at a small size for fast encodes; the check puts fixed-size codecs back to theirs.
EncodeParam smallBlock(const MediaParameter& record)
{
    MediaParameter small = record;
    small.video.nWidth = std::min(record.video.nWidth, 320);
    small.video.nHeight = std::min(record.video.nHeight, 180);
    return convertMediaParameterToEncodeParam(small);
}

// The blue and red differences at the centre of each picture of the file's video, in order.
std::vector<std::pair<int, int>> centreChroma(const QString& path)
{
    std::vector<std::pair<int, int>> chroma;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return chroma;
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> input(
        opened, [](AVFormatContext* format) { avformat_close_input(&format); });
    avformat_find_stream_info(input.get(), nullptr);
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return chroma;
    const AVCodec* codec = avcodec_find_decoder(input->streams[index]->codecpar->codec_id);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> decoder(
        avcodec_alloc_context3(codec), [](AVCodecContext* context) { avcodec_free_context(&context); });
    avcodec_parameters_to_context(decoder.get(), input->streams[index]->codecpar);
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return chroma;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame) == 0) {
            const int x = frame->width / 4, y = frame->height / 4;  // the chroma planes' centre
            chroma.emplace_back(frame->data[1][y * frame->linesize[1] + x], frame->data[2][y * frame->linesize[2] + x]);
        }
    };
    while (av_read_frame(input.get(), packet) == 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder.get(), packet) == 0)
            drain();
        av_packet_unref(packet);
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    return chroma;
}

// Whether each picture is blue rather than red.
std::vector<bool> blueFrames(const QString& path)
{
    std::vector<bool> blue;
    for (const auto& [u, v] : centreChroma(path))
        blue.push_back(u > v);
    return blue;
}

class Converter : public RenderTest {
protected:
    // Clips of this length, red then blue.
    virtual int64_t clipMilliseconds() const { return 1000; }

    void SetUp() override
    {
        RenderTest::SetUp();
        const int64_t length = clipMilliseconds();
        for (const auto& [colour, tone, position] :
             {std::tuple{"red", 440, int64_t(0)}, std::tuple{"blue", 660, length}}) {
            const QString file = mediaFile(QString::fromLatin1(colour), tone, int(length));
            timeline.addClip(timeline.main.get(), NLE_CLIP_VIDEO, fileResource(file, length).get(), position);
            timeline.addClip(timeline.linkedSound.get(), NLE_CLIP_AUDIO, fileResource(file, length).get(), position);
        }
        timeline.program->GetVideoStream(video.put());
        timeline.program->GetAudioStream(audio.put());
        auto& center = platform::NotificationCenter::defaultCenter();
        for (const QString& name :
             {ConvertProgressNotification, ConvertDidEndNotification, ConvertDidFailedNotification})
            observers.push_back(center.addObserver(
                name, QVariant(), [this](const platform::Notification& note) { received.push_back(note); }));
        folder = testsupport::makeScratchFolder(QStringLiteral("converter/%1").arg(++run));
    }
    void TearDown() override
    {
        for (const auto& observer : observers)
            platform::NotificationCenter::defaultCenter().removeObserver(observer);
        QDir(folder).removeRecursively();
    }

    bool ended() const
    {
        return std::any_of(received.begin(), received.end(), [](const platform::Notification& note) {
            return note.name == ConvertDidEndNotification || note.name == ConvertDidFailedNotification;
        });
    }
    int count(const QString& name) const
    {
        return int(std::count_if(received.begin(), received.end(),
                                 [&](const platform::Notification& note) { return note.name == name; }));
    }
    // Converts with `block` and waits for its end or failure; true for an end.
    bool convert(const EncodeParam& block, const QString& path)
    {
        received.clear();
        control.setConverterStream({video.get(), audio.get()});
        control.start(path, block);
        EXPECT_TRUE(testsupport::waitUntil([this] { return ended(); }, kConvertTimeout)) << path.toStdString();
        return count(ConvertDidEndNotification) == 1 && count(ConvertDidFailedNotification) == 0;
    }
    // Converts and checks the file against the block.
    void expectFileOf(const EncodeParam& block, const QString& name)
    {
        const ContainerEntry* container = CodecTable::container(block.dwFourCC);
        ASSERT_NE(container, nullptr) << name.toStdString();
        const QString path = folder + QLatin1Char('/') + name;
        ASSERT_TRUE(convert(block, path)) << name.toStdString();
        const ProbedFile probed = probeFile(path);
        EXPECT_EQ(probed.demuxer, demuxerOf(container->muxer)) << name.toStdString();
        EXPECT_EQ(probed.video, encoderId(CodecTable::video(block.video.dwFourCC)->encoder)) << name.toStdString();
        EXPECT_EQ(probed.audio, encoderId(CodecTable::audio(block.audio.dwFourCC)->encoder)) << name.toStdString();
        EXPECT_EQ(probed.width, block.video.nWidth) << name.toStdString();
        EXPECT_EQ(probed.height, block.video.nHeight) << name.toStdString();
        EXPECT_NEAR(probed.frameRate, block.video.dFrameRate, 0.01) << name.toStdString();
        EXPECT_EQ(probed.channels, block.audio.nChannels) << name.toStdString();
        EXPECT_EQ(probed.sampleRate, block.audio.nSampleRate) << name.toStdString();
    }

    ComPtr<IMediaStream> video, audio;
    MediaConverterControl control;
    std::vector<platform::Notification> received;
    std::vector<platform::NotificationCenter::ObserverId> observers;
    QString folder;
    static inline int run = 0;
};

// One profile row, over a 1 s timeline.
class ConverterRow : public Converter, public ::testing::WithParamInterface<int> {
protected:
    int64_t clipMilliseconds() const override { return 500; }
};

QString rowName(int index)
{
    const auto [name, row] = everyRow().at(index);
    QString text = QStringLiteral("%1 %2").arg(name, nameOf(row));
    text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return text;
}

TEST_P(ConverterRow, GivesAFileOfItsContainerCodecsSizeRateAndChannels)
{
    const QVariantMap row = everyRow().at(GetParam()).second;
    const EncodeParam block = smallBlock(defaultRecord(row));
    expectFileOf(block, rowName(GetParam()) + QStringLiteral(".out"));
}

INSTANTIATE_TEST_SUITE_P(EveryProfileRow, ConverterRow, ::testing::Range(0, int(everyRow().size())),
                         [](const ::testing::TestParamInfo<int>& info) { return rowName(info.param).toStdString(); });

TEST_F(Converter, AtAnotherRateTheClipsKeepTheirTimes)
{
    const MediaParameter record{"MP4 "_fcc, {"H264"_fcc, 320, 180, 29.97, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    const QString path = folder + QStringLiteral("/ntsc.mp4");
    ASSERT_TRUE(convert(convertMediaParameterToEncodeParam(record), path));
    const std::vector<bool> blue = blueFrames(path);
    ASSERT_EQ(blue.size(), 60u);  // 2 s at 30000/1001
    const auto firstBlue = std::find(blue.begin(), blue.end(), true) - blue.begin();
    EXPECT_NEAR(double(firstBlue), 30.0, 1.0);  // the blue clip starts at 1 s
    EXPECT_TRUE(std::all_of(blue.begin() + firstBlue, blue.end(), [](bool b) { return b; }));
}

// The sound of a file from `start` for `length` seconds, mono at 48 kHz.
std::vector<int16_t> fileSound(const QString& path, double start, double length)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-ss", QString::number(start), "-t", QString::number(length),
                                            "-i", path, "-f", "s16le", "-ac", "1", "-ar", "48000", "-"});
    if (!ffmpeg.waitForFinished(kConvertTimeout))
        return {};
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    std::vector<int16_t> samples(std::size_t(bytes.size()) / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(int16_t));
    return samples;
}

// A song longer than the film is exported to its end over black, at the graph's own rate and
// at another.
TEST_F(Converter, ASongLongerThanTheFilmIsExportedToItsEndOverBlack)
{
    const QString song = mediaFile(QStringLiteral("green"), 330, 3000);
    timeline.addClip(timeline.music.get(), NLE_CLIP_AUDIO, fileResource(song, 3000).get(), 0);
    timeline.program->GetVideoStream(video.put());
    timeline.program->GetAudioStream(audio.put());
    for (const double rate : {25.0, 29.97}) {
        SCOPED_TRACE(rate);
        const MediaParameter record{
            "MP4 "_fcc, {"H264"_fcc, 320, 180, rate, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
        const QString path = folder + QStringLiteral("/song-%1.mp4").arg(rate);
        ASSERT_TRUE(convert(convertMediaParameterToEncodeParam(record), path));
        const auto chroma = centreChroma(path);
        EXPECT_NEAR(double(chroma.size()), 3.0 * rate, 1.0);
        ASSERT_FALSE(chroma.empty());
        EXPECT_LT(chroma.front().first, chroma.front().second);  // red
        for (const int channel : {chroma.back().first, chroma.back().second})
            EXPECT_NEAR(channel, 128, 6);  // black after the blue clip
        EXPECT_GT(loudness(fileSound(path, 2.3, 0.5)), 1000.0);
    }
}

// The red clip and the blue one keep their colours in H.264 (4:2:0) at the wide project's own
// size, at a larger one and at a smaller one: both chroma planes carry them.
TEST_F(Converter, H264PicturesKeepTheClipsColoursAtTheProjectsSizeAndAtOthers)
{
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(320, 180)}) {
        SCOPED_TRACE(size.width());
        const MediaParameter record{
            "MP4 "_fcc, {"H264"_fcc, size.width(), size.height(), 25.0, 2'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
        const QString path = folder + QStringLiteral("/colours-%1.mp4").arg(size.width());
        ASSERT_TRUE(convert(convertMediaParameterToEncodeParam(record), path));
        const auto chroma = centreChroma(path);
        ASSERT_EQ(chroma.size(), 50u);
        const auto [redU, redV] = chroma[12];
        const auto [blueU, blueV] = chroma[37];
        EXPECT_LT(redU, 128);
        EXPECT_GT(redV, 200);
        EXPECT_GT(blueU, 200);
        EXPECT_LT(blueV, 128);
    }
}

TEST_F(Converter, TheInputsChainEffectsAreEncoded)
{
    CVideoEffectStream chain;
    ASSERT_TRUE(chain.add(chain.effect, CLSID_CVideoEffect));
    chain.effect->SetSaturation(-100);
    const ComPtr<IMediaStream> grey = chain.getStream(video.get());
    received.clear();
    control.setConverterStream({grey.get(), audio.get()});
    const MediaParameter record{"MP4 "_fcc, {"H264"_fcc, 320, 180, 25.0, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    const QString path = folder + QStringLiteral("/grey.mp4");
    control.start(path, convertMediaParameterToEncodeParam(record));
    ASSERT_TRUE(testsupport::waitUntil([this] { return ended(); }, kConvertTimeout));
    ASSERT_EQ(count(ConvertDidEndNotification), 1);
    const auto chroma = centreChroma(path);
    ASSERT_EQ(chroma.size(), 50u);
    for (const auto& [u, v] : {chroma.front(), chroma.back()}) {  // red, then blue, both grey
        EXPECT_NEAR(u, 128, 6);
        EXPECT_NEAR(v, 128, 6);
    }
}

// The settings x264 writes into an H.264 file ("... options: cabac=1 ref=3 ..."), by name.
std::map<QString, QString> x264Settings(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype start = bytes.indexOf("options: ");
    if (start < 0)
        return {};
    std::map<QString, QString> settings;
    const QByteArray options(bytes.constData() + start + 9);  // up to the text's terminating zero
    for (const QByteArray& option : options.split(' ')) {
        const qsizetype equals = option.indexOf('=');
        if (equals > 0)
            settings[QString::fromLatin1(option.left(equals))] = QString::fromLatin1(option.mid(equals + 1));
    }
    return settings;
}

// x264's preset looks 40 frames ahead, each frame holding its picture and analysis (about
// 7 MB at 1080p), and it runs one and a half threads per processor, each with pictures of
// its own. An export's encoder looks 10 frames ahead, on the threads the graph leaves it
// (ExportThreads): at least one and no more than x264's own count, with or without an
// overlay track, and with the look-ahead threads x264 picks for all of them.
TEST_F(Converter, TheH264EncoderLooksTenFramesAheadOnTheThreadsTheGraphLeaves)
{
    const MediaParameter record{"MP4 "_fcc, {"H264"_fcc, 640, 360, 25.0, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    const int most = QThread::idealThreadCount() * 3 / 2;
    const auto encoded = [&](const QString& name) {
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".mp4");
        EXPECT_TRUE(convert(convertMediaParameterToEncodeParam(record), path));
        return x264Settings(path);
    };
    const auto expectThreads = [&](std::map<QString, QString> settings) {
        ASSERT_TRUE(settings.count(QStringLiteral("threads")));
        const int threads = settings.at(QStringLiteral("threads")).toInt();
        EXPECT_GE(threads, 1);
        EXPECT_LE(threads, most);
    };

    std::map<QString, QString> settings = encoded(QStringLiteral("alone"));
    ASSERT_TRUE(settings.count(QStringLiteral("rc_lookahead")));
    EXPECT_EQ(settings.at(QStringLiteral("rc_lookahead")), QStringLiteral("10"));
    expectThreads(settings);
    // The look-ahead gets the threads x264 alone would give it on these processors.
    ASSERT_TRUE(settings.count(QStringLiteral("lookahead_threads")));
    EXPECT_EQ(settings.at(QStringLiteral("lookahead_threads")).toInt(), std::max(1, most / 6));

    timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile(QStringLiteral("green"), 0, 500));
    expectThreads(encoded(QStringLiteral("overlaid")));
}

// MLT's pool keeps every picture block it hands out: an export's frames in flight hold tens of
// MB at 720p, which go back to the allocator when the export ends.
TEST_F(Converter, AnEndedExportKeepsNoPictureMemory)
{
    const auto heapInUse = [] {
        const struct mallinfo2 heap = mallinfo2();
        return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    };
    const MediaParameter record{"MP4 "_fcc, {"H264"_fcc, 1280, 720, 25.0, 2'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    ASSERT_TRUE(convert(convertMediaParameterToEncodeParam(record), folder + QStringLiteral("/first.mp4")));
    mlt_pool_purge();  // what the program had in the pool before, and the first export's, if any
    const double before = heapInUse();
    ASSERT_TRUE(convert(convertMediaParameterToEncodeParam(record), folder + QStringLiteral("/second.mp4")));
    EXPECT_LT(heapInUse() - before, 8.0);  // a 720p frame in flight holds 5.5 MB of pictures
}

// The blocks an export's threads freed (the encoder's pictures and look-ahead, the frames in
// flight) stay resident in the allocator's free lists unless they are given back to the
// system when the export ends.
TEST_F(Converter, AnEndedExportGivesItsMemoryBackToTheSystem)
{
    const auto resident = [] {
        QFile status(QStringLiteral("/proc/self/statm"));
        EXPECT_TRUE(status.open(QIODevice::ReadOnly));
        return status.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    };
    const MediaParameter record{"MP4 "_fcc, {"H264"_fcc, 1280, 720, 25.0, 2'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    ASSERT_TRUE(convert(convertMediaParameterToEncodeParam(record), folder + QStringLiteral("/first.mp4")));
    malloc_trim(0);  // what the program and the first export kept
    const double before = resident();
    ASSERT_TRUE(convert(convertMediaParameterToEncodeParam(record), folder + QStringLiteral("/second.mp4")));
    EXPECT_LT(resident() - before, 16.0);
}

TEST_F(Converter, UploadAndDvdBlocksGiveTheirFiles)
{
    const MediaParameter upload{"MMP4"_fcc, {"M264"_fcc, 320, 180, 25.0, 1'000'000}, {"MAAC"_fcc, 44100, 2, 128'000}};
    expectFileOf(convertMediaParameterToEncodeParam(upload), QStringLiteral("upload.mp4"));
    EncodeParam dvd{};
    flushDVDEncodeParam(&dvd, {});
    expectFileOf(dvd, QStringLiteral("dvd.mpg"));
    const ProbedFile probed = probeFile(folder + QStringLiteral("/dvd.mpg"));
    EXPECT_EQ(av_cmp_q(av_mul_q(probed.aspect, AVRational{probed.width, probed.height}), AVRational{16, 9}), 0);
}

// Every picture of the file's video, scaled to 64 by 36 (by ffmpeg).
std::vector<QImage> filePictures(const QString& path)
{
    constexpr int kWidth = 64, kHeight = 36;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-i", path, "-fps_mode", "passthrough", "-vf",
                  QStringLiteral("scale=%1:%2").arg(kWidth).arg(kHeight), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ffmpeg.waitForFinished(kConvertTimeout);
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    std::vector<QImage> pictures;
    constexpr int kStride = kWidth * 3;
    constexpr qsizetype kSize = qsizetype(kStride) * kHeight;
    for (qsizetype at = 0; at + kSize <= bytes.size(); at += kSize)
        pictures.push_back(QImage(reinterpret_cast<const uchar*>(bytes.constData() + at), kWidth, kHeight, kStride,
                                  QImage::Format_RGB888)
                               .copy());
    return pictures;
}

// Exported to a DVD of either system (NTSC: 720 by 480 at 29.97 fps, whose graph is laid out
// again at that rate; PAL: 720 by 576 at 25), 16:9 in pixels wider than high, clips and stills
// fill the frame: the clips without margins, the still (red with a blue top left quarter) at
// its place from its first picture to its last.
TEST_F(Converter, ADvdShowsClipsAndStillsWholeFromStartToEnd)
{
    timeline.addClip(timeline.main.get(), NLE_CLIP_IMAGE,
                     enginetest::makeResource(NLE_RESOURCE_IMAGE, cornerFile(true)).get(), 2000);
    const QColor red(255, 0, 0), blue(0, 0, 255);
    for (const auto& [system, stillStart] : {std::pair{2, 60}, {1, 50}}) {  // NTSC, PAL; the still at 2 s
        EncodeParam dvd{};
        ExportRequest::DVD choices;
        choices.pal = system == 1;
        flushDVDEncodeParam(&dvd, choices);
        const QString path = folder + QStringLiteral("/still-%1.mpg").arg(system);
        ASSERT_TRUE(convert(dvd, path));
        const std::vector<QImage> pictures = filePictures(path);
        // The still (as long as a still clip is made) from 2 s to the end.
        const int count = int(pictures.size());
        ASSERT_GT(count, stillStart + 30);
        for (const int frame : {15, 45}) {  // the red clip, then the blue one: edge to edge
            const QColor colour = frame < stillStart / 2 ? red : blue;
            for (const auto& [x, y] : {std::pair{0.03, 0.5}, {0.97, 0.5}, {0.5, 0.05}, {0.5, 0.95}})
                EXPECT_TRUE(near(colourAt(pictures[frame], x, y), colour, 48))
                    << "system " << system << " frame " << frame << " at " << x << ", " << y;
        }
        for (const int frame : {stillStart + 1, (stillStart + count) / 2, count - 2}) {  // start, middle, end
            for (const auto& [x, y, colour] : {std::tuple{0.03, 0.05, blue},
                                               {0.45, 0.45, blue},
                                               {0.55, 0.05, red},
                                               {0.97, 0.5, red},
                                               {0.03, 0.95, red},
                                               {0.97, 0.95, red}})
                EXPECT_TRUE(near(colourAt(pictures[frame], x, y), colour, 48))
                    << "system " << system << " frame " << frame << " at " << x << ", " << y;
        }
    }
}

// A red picture of `width` by `height` with a blue band along its first edge and a green one
// along the opposite edge, each an eighth of the picture (the left and right edges, or with
// `acrossTheTop` the top and bottom ones), as a 2 s video.
QString bandedFile(int width, int height, bool acrossTheTop)
{
    const QString bands = acrossTheTop ? QStringLiteral("drawbox=x=0:y=0:w=iw:h=ih/8:color=blue:t=fill,"
                                                        "drawbox=x=0:y=ih-ih/8:w=iw:h=ih/8:color=green:t=fill")
                                       : QStringLiteral("drawbox=x=0:y=0:w=iw/8:h=ih:color=blue:t=fill,"
                                                        "drawbox=x=iw-iw/8:y=0:w=iw/8:h=ih:color=green:t=fill");
    return ffmpegFile(QStringLiteral("banded-%1x%2.mkv").arg(width).arg(height),
                      {"-f", "lavfi", "-i",
                       QStringLiteral("color=c=red:s=%1x%2:r=25:d=2,%3").arg(width).arg(height).arg(bands), "-c:v",
                       "ffv1"});
}

// A project exported at a size of another shape than its own, with a clip of the project's
// shape whose edges carry bands, and where the exported picture shows what.
struct ShapeCase {
    const char* name;
    int32_t projectType;  // 1: 4:3, else 16:9
    QSize clip;
    int width;
    int height;
    std::vector<std::tuple<double, double, QColor>> probes;
};

const std::vector<ShapeCase>& shapeCases()
{
    const QColor black(0, 0, 0), red(255, 0, 0), blue(0, 0, 255), green(0, 128, 0);
    static const std::vector<ShapeCase> cases = {
        // Bars above and below; the bands at the sides are whole.
        {"WideProjectAt640x480",
         0,
         {160, 90},
         640,
         480,
         {{0.5, 0.04, black}, {0.5, 0.96, black}, {0.04, 0.5, blue}, {0.96, 0.5, green}, {0.5, 0.5, red}}},
        {"WideProjectAt352x288",
         0,
         {160, 90},
         352,
         288,
         {{0.5, 0.05, black}, {0.5, 0.95, black}, {0.04, 0.5, blue}, {0.96, 0.5, green}, {0.5, 0.5, red}}},
        // Bars at the sides; the bands above and below are whole.
        {"StandardProjectAt640x360",
         1,
         {120, 90},
         640,
         360,
         {{0.04, 0.5, black}, {0.96, 0.5, black}, {0.5, 0.04, blue}, {0.5, 0.96, green}, {0.5, 0.5, red}}},
    };
    return cases;
}

class ConverterShape : public Converter, public ::testing::WithParamInterface<int> {};

// An export of the Share window's formats (the record over the defaults) at a frame of another
// shape than the project's shows the project's whole picture, with black bars where the
// shapes differ, as the preview shows it.
TEST_P(ConverterShape, AFrameOfAnotherShapeShowsTheWholePictureWithBars)
{
    const ShapeCase& shape = shapeCases().at(GetParam());
    timeline.program->SetIntProperty(L"ProjectType", shape.projectType);
    const bool wide = shape.clip.width() * 9 == shape.clip.height() * 16;
    const QString banded = bandedFile(shape.clip.width(), shape.clip.height(), !wide);
    timeline.addClip(timeline.main.get(), NLE_CLIP_VIDEO, fileResource(banded, 1000).get(), 2000);
    timeline.program->GetVideoStream(video.put());
    const MediaParameter record{
        "MP4 "_fcc, {"H264"_fcc, shape.width, shape.height, 25.0, 2'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    const QString path = folder + QStringLiteral("/%1.mp4").arg(QString::fromLatin1(shape.name));
    received.clear();
    control.setConverParameterSet(&record);
    control.setConverterStream({video.get(), audio.get()});
    ASSERT_TRUE(control.start(path, 0));
    ASSERT_TRUE(testsupport::waitUntil([this] { return ended(); }, kConvertTimeout));
    ASSERT_EQ(count(ConvertDidEndNotification), 1);
    const ProbedFile probed = probeFile(path);
    EXPECT_EQ(probed.width, shape.width);
    EXPECT_EQ(probed.height, shape.height);
    const std::vector<QImage> pictures = filePictures(path);
    ASSERT_EQ(pictures.size(), 75u);
    for (const int frame : {55, 70}) {  // the banded clip, from 2 s
        for (const auto& [x, y, colour] : shape.probes)
            EXPECT_TRUE(near(colourAt(pictures[frame], x, y), colour, 48))
                << "frame " << frame << " at " << x << ", " << y << ": "
                << colourAt(pictures[frame], x, y).name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ConverterShape, ::testing::Range(0, int(shapeCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) { return shapeCases().at(info.param).name; });

TEST_F(Converter, ProgressClimbsToAHundredAndOneEndFollows)
{
    MediaParameter record{"MP4 "_fcc, {"H264"_fcc, 320, 180, 25.0, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    control.setConverParameterSet(&record);
    control.setConverterStream({video.get(), audio.get()});
    const QString path = folder + QStringLiteral("/tagged.mp4");
    ASSERT_TRUE(control.start(path, 7));
    ASSERT_TRUE(testsupport::waitUntil([this] { return ended(); }, kConvertTimeout));
    testsupport::waitUntil([] { return false; }, 200);  // nothing may follow the end
    ASSERT_EQ(count(ConvertDidEndNotification), 1);
    EXPECT_EQ(received.back().name, ConvertDidEndNotification);
    EXPECT_EQ(platform::TypedNotification<ConversionEnd>::payloadOf(received.back())->tag, 7);
    int last = -1;
    for (const platform::Notification& note : received) {
        if (note.name != ConvertProgressNotification)
            continue;
        const ConversionProgress* progress = platform::TypedNotification<ConversionProgress>::payloadOf(note);
        ASSERT_NE(progress, nullptr);
        EXPECT_GE(progress->percent, last);
        last = progress->percent;
        EXPECT_EQ(progress->usedTime.size(), 8);
        EXPECT_EQ(progress->remainingTime.size(), 8);
    }
    EXPECT_EQ(last, 100);
    EXPECT_EQ(probeFile(path).frames, 50);
}

TEST_F(Converter, PauseEncodesNothingUntilResume)
{
    const MediaParameter record{"MP4 "_fcc, {"H264"_fcc, 320, 180, 25.0, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    const QString path = folder + QStringLiteral("/paused.mp4");
    control.setConverterStream({video.get(), audio.get()});
    ASSERT_TRUE(control.start(path, convertMediaParameterToEncodeParam(record)));
    control.Pause();
    // The frame being encoded when the pause came is the last until Resume.
    ASSERT_TRUE(testsupport::waitUntil([this] { return !received.empty(); }, kConvertTimeout));
    testsupport::waitUntil([] { return false; }, 200);
    const std::size_t seen = received.size();
    testsupport::waitUntil([] { return false; }, 700);
    EXPECT_EQ(received.size(), seen);
    EXPECT_FALSE(ended());
    control.Resume();
    ASSERT_TRUE(testsupport::waitUntil([this] { return ended(); }, kConvertTimeout));
    EXPECT_EQ(count(ConvertDidEndNotification), 1);
    EXPECT_EQ(probeFile(path).frames, 50);
}

TEST_F(Converter, StopLeavesNoFileAndNoEnd)
{
    const MediaParameter record{"MP4 "_fcc, {"H264"_fcc, 320, 180, 25.0, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    const QString path = folder + QStringLiteral("/stopped.mp4");
    control.setConverterStream({video.get(), audio.get()});
    ASSERT_TRUE(control.start(path, convertMediaParameterToEncodeParam(record)));
    control.Pause();
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFileInfo::exists(path); }, kConvertTimeout));
    control.Stop();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !QFileInfo::exists(path); }, kConvertTimeout));
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_FALSE(ended());
}

TEST_F(Converter, UnwritablePathRefusedOptionAndEmptyTimelineFail)
{
    const MediaParameter record{"MP4 "_fcc, {"H264"_fcc, 320, 180, 25.0, 1'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
    EXPECT_FALSE(convert(convertMediaParameterToEncodeParam(record), folder + QStringLiteral("/gone/out.mp4")));
    EXPECT_EQ(count(ConvertDidFailedNotification), 1);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/gone/out.mp4")));

    EncodeParam refused = convertMediaParameterToEncodeParam(record);
    refused.video.nBitrate = -5;  // the encoder refuses it
    refused.video.nWidth = 321;   // an odd width 4:2:0 cannot take
    const QString path = folder + QStringLiteral("/refused.mp4");
    EXPECT_FALSE(convert(refused, path));
    EXPECT_FALSE(QFileInfo::exists(path));

    EncodeParam unknown = convertMediaParameterToEncodeParam(record);
    unknown.video.dwFourCC = "????"_fcc;
    EXPECT_FALSE(convert(unknown, folder + QStringLiteral("/unknown.mp4")));

    Timeline empty;
    ComPtr<IMediaStream> emptyVideo;
    empty.program->GetVideoStream(emptyVideo.put());
    received.clear();
    control.setConverterStream({emptyVideo.get(), nullptr});
    control.start(folder + QStringLiteral("/empty.mp4"), convertMediaParameterToEncodeParam(record));
    ASSERT_TRUE(testsupport::waitUntil([this] { return ended(); }, kConvertTimeout));
    EXPECT_EQ(count(ConvertDidFailedNotification), 1);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/empty.mp4")));
}

TEST(MediaConverterControl, TimesAreTwoDigitRemaindersOfSixty)
{
    for (const auto& [value, text] : std::initializer_list<std::pair<int, const char*>>{
             {7, "07"}, {75, "15"}, {-5, "-5"}, {0, "00"}, {61, "01"}, {59, "59"}})
        EXPECT_EQ(MediaConverterControl::converterIntTo60String(value), QString::fromLatin1(text)) << value;
}

TEST(MediaConverterControl, ProgressWithoutRecordPostsNothingAndEndAlwaysPosts)
{
    std::vector<QString> names;
    auto& center = platform::NotificationCenter::defaultCenter();
    std::vector<platform::NotificationCenter::ObserverId> ids;
    for (const QString& name : {ConvertProgressNotification, ConvertDidEndNotification})
        ids.push_back(center.addObserver(name, QVariant(),
                                         [&](const platform::Notification& note) { names.push_back(note.name); }));
    MediaConverterControl control;
    ConvertProgressRecord record;
    record.words[ConvertProgressRecord::kPercent] = 40;
    record.words[ConvertProgressRecord::kElapsed] = 1;
    record.words[ConvertProgressRecord::kElapsed + 1] = 2;
    record.words[ConvertProgressRecord::kElapsed + 2] = 3;
    std::vector<platform::Notification> notes;
    ids.push_back(center.addObserver(ConvertProgressNotification, QVariant(),
                                     [&](const platform::Notification& note) { notes.push_back(note); }));
    MediaConverterControl::OnEncodeCallBack(&control, kConvertMessageProgress, 0, nullptr);
    MediaConverterControl::OnEncodeCallBack(&control, kConvertMessageProgress, 0, record.words);
    MediaConverterControl::OnEncodeCallBack(&control, kConvertMessageProgress, 0, record.words);  // merged
    MediaConverterControl::OnEncodeCallBack(&control, kConvertMessageEnd, 0, nullptr);
    testsupport::waitUntil([&] { return names.size() >= 2; }, 2000);
    testsupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(names, (std::vector<QString>{ConvertProgressNotification, ConvertDidEndNotification}));
    ASSERT_EQ(notes.size(), 1u);
    const ConversionProgress* progress = platform::TypedNotification<ConversionProgress>::payloadOf(notes[0]);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->usedTime, QStringLiteral("01:02:03"));
    EXPECT_EQ(progress->percent, 40);
    for (const auto id : ids)
        center.removeObserver(id);
}

}  // namespace
