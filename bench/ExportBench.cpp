// SPDX-License-Identifier: GPL-3.0-or-later
// Export speed: a timeline encoded to H.264/AAC in MP4 by the converter (through
// MediaConverterControl, as an export does) against melt rendering the same graph, written as
// MLT XML, with the same consumer settings and render threads, and for the 1080p dissolve
// against ffmpeg doing the same dissolve with its "xfade" and "acrossfade" filters, its encoders
// given the very settings the converter gives its own (the x264 settings both files carry are
// compared: `same_encoder`). Peak memory: the converter's process (`peak_mb`), the conversion
// as a user starts it, in a process of its own (`fresh_peak_mb`), and its peers'. Against the
// limit, BM_ExportVsX264: the converter against x264 alone encoding the same frames.
//
//   build/bench/export_bench            (melt and ffmpeg must be installed; media is made with ffmpeg)
//   build/bench/export_bench --convert-once 0|1 FOLDER   (one conversion of BM_Export1080p's
//                                                        timeline, over the media in FOLDER)

#include "BenchApplication.h"
#include "BenchEvents.h"
#include "BenchMemory.h"
#include "BenchProject.h"
#include "engine/program/MediaStream.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/StreamGraph.h"
#include "export/CodecTable.h"
#include "export/EncodeParamFill.h"
#include "export/MediaConverterControl.h"
#include "platform/NotificationCenter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QDir>
#include <QThread>

#include <sched.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// The argument that makes the program convert BM_Export1080p's timeline once and end.
constexpr char kConvertOnce[] = "--convert-once";

const MediaParameter kBlock{"MP4 "_fcc, {"H264"_fcc, 1280, 720, 25.0, 5'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};
const MediaParameter kFullHdBlock{
    "MP4 "_fcc, {"H264"_fcc, 1920, 1080, 25.0, 8'000'000}, {"AAC "_fcc, 48000, 2, 192'000}};

// The render threads melt is given: half the processors, so that melt is not held back by the
// converter's own choice.
int meltRenderThreads()
{
    return std::max(1, QThread::idealThreadCount() / 2);
}

// Converts the project's timeline to `path` with `block`; wall and processor time in seconds
// (the wall time -1 when it failed) and the process's peak memory while it ran.
bench::Timing convert(bench::Project& project, const QString& path, const MediaParameter& block)
{
    ComPtr<IMediaStream> video, audio;
    project.program->GetVideoStream(video.put());
    project.program->GetAudioStream(audio.put());
    auto& center = platform::NotificationCenter::defaultCenter();
    bool ended = false, failed = false;
    const auto endId =
        center.addObserver(ConvertDidEndNotification, QVariant(), [&](const platform::Notification&) { ended = true; });
    const auto failId = center.addObserver(ConvertDidFailedNotification, QVariant(),
                                           [&](const platform::Notification&) { failed = true; });
    bench::resetPeakResident();
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = bench::ownCpuSeconds();
    MediaConverterControl control;
    control.setConverterStream({video.get(), audio.get()});
    control.start(path, convertMediaParameterToEncodeParam(block));
    bench::runEventsUntil([&] { return ended || failed; }, 20);
    const bench::Timing timing{timer.nsecsElapsed() / 1e9, bench::ownCpuSeconds() - cpuBefore,
                               bench::peakResidentMegabytes()};
    center.removeObserver(endId);
    center.removeObserver(failId);
    return failed ? bench::Timing{-1.0, timing.cpu, timing.peakMb} : timing;
}

// Writes the MLT XML of the project's timeline graph to `graphFile`.
void writeGraph(bench::Project& project, const QString& graphFile)
{
    ComPtr<IMediaStream> video;
    project.program->GetVideoStream(video.put());
    render::StreamGraph::of(*dynamic_cast<engine::MediaStream*>(video.get()))->writeXml(graphFile);
}

// melt renders the graph file to `path` with the converter's consumer settings for `block`, at
// the block's picture size (the graph's profile stays the project's, as in the converter).
bench::Timing melt(const QString& graphFile, const QString& path, const MediaParameter& block)
{
    QStringList arguments{graphFile, QStringLiteral("-consumer"), QStringLiteral("avformat:") + path};
    const std::optional<ConsumerProperties> properties =
        CodecTable::consumerProperties(convertMediaParameterToEncodeParam(block));
    for (const ConsumerProperties::Property& property : properties->properties())
        arguments << QString::fromUtf8(property.first + '=' + property.second);
    arguments << QStringLiteral("width=%1").arg(block.video.nWidth)
              << QStringLiteral("height=%1").arg(block.video.nHeight)
              << QStringLiteral("real_time=%1").arg(-meltRenderThreads()) << QStringLiteral("terminate_on_pause=1")
              << QStringLiteral("rescale=bilinear");
    return bench::runMelt(arguments);
}

// ffmpeg's output options for the consumer properties the converter gives MLT for `block`
// (only those the H.264/AAC/MP4 block sets; empty when there is one more).
QStringList ffmpegOptions(const MediaParameter& block)
{
    static const std::map<QByteArray, QString> kOptions{{"f", "-f"},
                                                        {"vcodec", "-c:v"},
                                                        {"pix_fmt", "-pix_fmt"},
                                                        {"vprofile", "-profile:v"},
                                                        {"vlevel", "-level:v"},
                                                        {"vpreset", "-preset:v"},
                                                        {"rc-lookahead", "-rc-lookahead"},
                                                        {"vb", "-b:v"},
                                                        {"acodec", "-c:a"},
                                                        {"ab", "-b:a"},
                                                        {"frequency", "-ar"},
                                                        {"channels", "-ac"},
                                                        {"movflags", "-movflags"}};
    QStringList options;
    const std::optional<ConsumerProperties> properties =
        CodecTable::consumerProperties(convertMediaParameterToEncodeParam(block));
    for (const ConsumerProperties::Property& property : properties->properties()) {
        const auto option = kOptions.find(property.first);
        if (option == kOptions.end())
            return {};
        options << option->second << QString::fromUtf8(property.second);
    }
    return options;
}

// ffmpeg makes the dissolve of exportProject(false) from its two files: the first 10.2 s of
// each, the pictures crossing in "xfade" and the sound in "acrossfade" over 0.4 s, encoded
// with the converter's encoder settings for `block`.
bench::Timing ffmpegDissolve(const QString& path, const QStringList& options)
{
    const QStringList media = bench::exportMedia();
    const QString graph =
        QStringLiteral("[0:v]trim=0:10.2,setpts=PTS-STARTPTS[a];[1:v]trim=0:10.2,setpts=PTS-STARTPTS[b];"
                       "[a][b]xfade=transition=fade:duration=0.4:offset=9.8,format=yuv420p[v];"
                       "[0:a]atrim=0:10.2,asetpts=PTS-STARTPTS[s];[1:a]atrim=0:10.2,asetpts=PTS-STARTPTS[t];"
                       "[s][t]acrossfade=d=0.4[m]");
    return bench::runProgram(QStringLiteral("ffmpeg"),
                             QStringList{"-nostdin", "-v", "error", "-y", "-i", media[0], "-i", media[1],
                                         "-filter_complex", graph, "-map", "[v]", "-map", "[m]"}
                                 + options + QStringList{path});
}

// ffmpeg makes the timeline of exportProject(true) from its files: the dissolve as in
// ffmpegDissolve, the two picture-in-picture tracks (each file from its start again at 10 s,
// here its 11 s looped; the second turned by 10 degrees) laid over it with "overlay", the
// title's two lines with border and shadow drawn by "drawtext"; the sound is the dissolve's.
bench::Timing ffmpegOverlays(const QString& path, const QStringList& options)
{
    const QStringList media = bench::exportMedia();
    const QString text = QStringLiteral("drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:"
                                        "text='%1':fontsize=56:fontcolor=white:borderw=2:bordercolor=black:"
                                        "shadowx=3:shadowy=3:shadowcolor=0x202020:x=(w-tw)/2:y=%2");
    const QString graph =
        QStringLiteral("[0:v]trim=0:10.2,setpts=PTS-STARTPTS[a];[1:v]trim=0:10.2,setpts=PTS-STARTPTS[b];"
                       "[a][b]xfade=transition=fade:duration=0.4:offset=9.8[main];"
                       "[2:v]trim=0:20,setpts=PTS-STARTPTS,scale=768:432[p];"
                       "[3:v]trim=0:20,setpts=PTS-STARTPTS,scale=768:432,format=rgba,"
                       "rotate=10*PI/180:ow=rotw(10*PI/180):oh=roth(10*PI/180):c=none[q];"
                       "[main][p]overlay=96:108[o];[o][q]overlay=1344-overlay_w/2:648-overlay_h/2,")
        + text.arg(QStringLiteral("Benchmark title")).arg(80) + QLatin1Char(',')
        + text.arg(QStringLiteral("second line")).arg(150)
        + QStringLiteral(",format=yuv420p[v];"
                         "[0:a]atrim=0:10.2,asetpts=PTS-STARTPTS[s];[1:a]atrim=0:10.2,asetpts=PTS-STARTPTS[t];"
                         "[s][t]acrossfade=d=0.4[m]");
    return bench::runProgram(
        QStringLiteral("ffmpeg"),
        QStringList{"-nostdin",        "-v",  "error", "-y",     "-i",           media[0], "-i", media[1],
                    "-stream_loop",    "1",   "-i",    media[1], "-stream_loop", "1",      "-i", media[0],
                    "-filter_complex", graph, "-map",  "[v]",    "-map",         "[m]"}
            + options + QStringList{path});
}

// The encoder settings x264 writes into the file it makes ("x264 - core ... options: ..."),
// without its thread counts: ffmpeg keeps x264's own count (1.5 per processor), the
// converter gives it its own.
QByteArray x264Settings(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype start = bytes.indexOf("x264 - core");
    if (start < 0)
        return {};
    static const QRegularExpression threads(QStringLiteral(" (lookahead_)?threads=\\d+"));
    return QString::fromLatin1(bytes.constData() + start).remove(threads).toLatin1();
}

// The threads x264 encoded the file at `path` with (0 when it says nothing).
int x264Threads(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(" threads=");
    return at < 0 ? 0 : std::atoi(bytes.constData() + at + std::strlen(" threads="));
}

// Counters comparing the x264 settings of the converter's file `ours` with those of `peer`'s
// file `theirs`: `same_encoder` (1 when the same but for the thread counts), `x264_threads`
// and `<peer>_x264_threads`.
void compareEncoders(benchmark::State& state, const QString& ours, const QString& theirs, const std::string& peer)
{
    const QByteArray settings = x264Settings(ours);
    state.counters["same_encoder"] = !settings.isEmpty() && settings == x264Settings(theirs);
    state.counters["x264_threads"] = x264Threads(ours);
    state.counters[peer + "_x264_threads"] = x264Threads(theirs);
}

// The program itself converting BM_Export1080p's timeline once (`overlays` as its argument),
// started afresh as a user starts an export: its whole process's peak memory.
bench::Timing freshConversion(bool overlays)
{
    return bench::runProgram(QCoreApplication::applicationFilePath(),
                             {QString::fromLatin1(kConvertOnce), QString::number(overlays ? 1 : 0),
                              QFileInfo(bench::scratchPath(QStringLiteral("media"))).path()});
}

// The conversion freshConversion starts, in the program's own process, over the media in
// `folder`; 0 when it succeeded.
int convertOnce(bool overlays, const QString& folder)
{
    bench::useScratchFolder(folder);
    render::MltRuntime::initialise();
    auto project = bench::exportProject(overlays);
    return convert(*project, bench::scratchPath(QStringLiteral("fresh-1080p.mp4")), kFullHdBlock).wall < 0 ? 1 : 0;
}

void BM_ExportToH264(benchmark::State& state)
{
    auto project = bench::overlayProject(true);
    const QString path = bench::scratchPath(QStringLiteral("export.mp4"));
    for (auto _ : state) {
        const double seconds = convert(*project, path, kBlock).wall;
        if (seconds < 0) {
            state.SkipWithError("the conversion failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["file_kb"] = double(QFile(path).size()) / 1024.0;
}
BENCHMARK(BM_ExportToH264)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_MeltToH264(benchmark::State& state)
{
    auto project = bench::overlayProject(true);
    const QString graphFile = bench::scratchPath(QStringLiteral("export.mlt"));
    writeGraph(*project, graphFile);
    const QString path = bench::scratchPath(QStringLiteral("melt.mp4"));
    for (auto _ : state)
        state.SetIterationTime(melt(graphFile, path, kBlock).wall);
    state.counters["file_kb"] = double(QFile(path).size()) / 1024.0;
}
BENCHMARK(BM_MeltToH264)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The 20 s 1080p timeline of exportProject (`overlays` 0: the dissolve alone, 1: with two
// picture-in-picture tracks and a title) through the converter, and in each iteration right
// after it the same graph through melt, the same timeline through ffmpeg and the converter in
// a fresh process of its own. The iteration time is the converter's; the counters hold each
// program's wall and processor seconds per run and peak memory, the converter's ratios to its
// peers, its peak in the first iteration and in the later ones (which start from the memory
// the allocator kept) and its resident memory after the last conversion ended.
void BM_Export1080p(benchmark::State& state)
{
    const bool overlays = state.range(0) != 0;
    auto project = bench::exportProject(overlays);
    const QString graphFile = bench::scratchPath(QStringLiteral("export-1080p.mlt"));
    writeGraph(*project, graphFile);
    const QString ours = bench::scratchPath(QStringLiteral("export-1080p.mp4"));
    const QString theirs = bench::scratchPath(QStringLiteral("ffmpeg-1080p.mp4"));
    const QStringList options = ffmpegOptions(kFullHdBlock);
    if (options.isEmpty()) {
        state.SkipWithError("a consumer property has no ffmpeg option here");
        return;
    }
    bench::Timing converter, melted, ffmpeg, fresh;
    double firstPeak = 0, laterPeak = 0;
    const auto add = [](bench::Timing& sum, bench::Timing run) {
        sum.wall += run.wall;
        sum.cpu += run.cpu;
        sum.peakMb = std::max(sum.peakMb, run.peakMb);
    };
    for (auto _ : state) {
        const bench::Timing run = convert(*project, ours, kFullHdBlock);
        if (run.wall < 0) {
            state.SkipWithError("the conversion failed");
            return;
        }
        state.SetIterationTime(run.wall);
        if (converter.wall == 0)
            firstPeak = run.peakMb;
        else
            laterPeak = std::max(laterPeak, run.peakMb);
        add(converter, run);
        add(melted, melt(graphFile, bench::scratchPath(QStringLiteral("melt-1080p.mp4")), kFullHdBlock));
        add(ffmpeg, overlays ? ffmpegOverlays(theirs, options) : ffmpegDissolve(theirs, options));
        add(fresh, freshConversion(overlays));
    }
    state.counters["rss_after_mb"] = bench::residentMegabytes();
    const double runs = double(state.iterations());
    state.counters["cpu_s"] = converter.cpu / runs;
    state.counters["peak_mb"] = converter.peakMb;
    state.counters["peak_first_mb"] = firstPeak;
    state.counters["peak_later_mb"] = laterPeak;
    // A run's mean times and its peak, as <name>_s, <name>_cpu_s and <name>_peak_mb.
    const auto report = [&](const std::string& name, const bench::Timing& sum) {
        state.counters[name + "_s"] = sum.wall / runs;
        state.counters[name + "_cpu_s"] = sum.cpu / runs;
        state.counters[name + "_peak_mb"] = sum.peakMb;
    };
    report("fresh", fresh);
    report("melt", melted);
    state.counters["vs_melt_peak"] = converter.peakMb / melted.peakMb;
    state.counters["vs_melt"] = converter.wall / melted.wall;
    state.counters["vs_melt_cpu"] = converter.cpu / melted.cpu;
    compareEncoders(state, ours, theirs, "ffmpeg");
    report("ffmpeg", ffmpeg);
    state.counters["vs_ffmpeg"] = converter.wall / ffmpeg.wall;
    state.counters["vs_ffmpeg_cpu"] = converter.cpu / ffmpeg.cpu;
    state.counters["vs_ffmpeg_peak"] = fresh.peakMb / ffmpeg.peakMb;
    state.counters["file_kb"] = double(QFile(ours).size()) / 1024.0;
}
BENCHMARK(BM_Export1080p)
    ->ArgName("overlays")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

// Pins every thread of this process, and so every thread and program it starts afterwards, to
// the first `count` processors it may run on (all of them again with 0).
void pinProcessors(int count)
{
    static const cpu_set_t allowed = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        return set;
    }();
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int processor = 0, taken = 0; processor < CPU_SETSIZE && (count == 0 || taken < count); ++processor) {
        if (CPU_ISSET(processor, &allowed)) {
            CPU_SET(processor, &chosen);
            ++taken;
        }
    }
    const QStringList threads = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads)
        sched_setaffinity(thread.toInt(), sizeof chosen, &chosen);
}

// The pictures of exportProject(`overlays`) as ffmpeg makes them (ffmpegDissolve,
// ffmpegOverlays), uncompressed in a NUT file made once; empty when ffmpeg failed.
QString rawFrames(bool overlays)
{
    QString path = bench::scratchPath(QStringLiteral("raw-1080p-%1.nut").arg(overlays ? 1 : 0));
    if (QFile::exists(path))
        return path;
    const QStringList raw{"-c:v", "rawvideo", "-c:a", "pcm_s16le", "-f", "nut"};
    const double made = overlays ? ffmpegOverlays(path, raw).wall : ffmpegDissolve(path, raw).wall;
    return made < 0 || !QFile::exists(path) ? QString() : path;
}

// x264 alone: ffmpeg encoding the raw pictures at `raw` to `path` with the converter's video
// settings `options`, reading them being all else it does (x264 picks its own threads).
bench::Timing x264Alone(const QString& raw, const QString& path, const QStringList& options)
{
    return bench::runProgram(QStringLiteral("ffmpeg"),
                             QStringList{"-nostdin", "-v", "error", "-y", "-i", raw, "-map", "0:v", "-an"} + options
                                 + QStringList{path});
}

// The export the user waits for against its limit: exportProject(`overlays`) at 1080p through
// the converter, and in turn with it x264 alone encoding the same pictures from raw video with
// the same settings, both pinned to `processors` processors. The iteration time is the
// converter's; `vs_x264` and `vs_x264_cpu` are its wall and processor time over x264's.
void BM_ExportVsX264(benchmark::State& state)
{
    const bool overlays = state.range(0) != 0;
    const int processors = int(state.range(1));
    auto project = bench::exportProject(overlays);
    const QStringList options = ffmpegOptions(kFullHdBlock);
    const QString raw = rawFrames(overlays);
    if (options.isEmpty() || raw.isEmpty()) {
        state.SkipWithError("ffmpeg cannot make the raw pictures or take the converter's settings");
        return;
    }
    const QString ours = bench::scratchPath(QStringLiteral("ours-vs-x264.mp4"));
    const QString theirs = bench::scratchPath(QStringLiteral("x264-alone.mp4"));
    bench::Timing converter, x264;
    pinProcessors(processors);
    for (auto _ : state) {
        const bench::Timing run = convert(*project, ours, kFullHdBlock);
        const bench::Timing alone = x264Alone(raw, theirs, options);
        if (run.wall < 0 || alone.wall < 0) {
            state.SkipWithError("a conversion failed");
            break;
        }
        state.SetIterationTime(run.wall);
        converter.wall += run.wall;
        converter.cpu += run.cpu;
        x264.wall += alone.wall;
        x264.cpu += alone.cpu;
    }
    pinProcessors(0);
    const double runs = double(state.iterations());
    state.counters["cpu_s"] = converter.cpu / runs;
    state.counters["x264_s"] = x264.wall / runs;
    state.counters["x264_cpu_s"] = x264.cpu / runs;
    state.counters["vs_x264"] = converter.wall / x264.wall;
    state.counters["vs_x264_cpu"] = converter.cpu / x264.cpu;
    compareEncoders(state, ours, theirs, "alone");
}
BENCHMARK(BM_ExportVsX264)
    ->ArgNames({"overlays", "processors"})
    ->ArgsProduct({{0, 1}, {4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kConvertOnce) == 0) {
        return bench::inApplication<QGuiApplication>(
            argc, argv, [&] { return convertOnce(argv[2][0] == '1', QString::fromLocal8Bit(argv[3])); });
    }
    return bench::runInApplication<QGuiApplication>(argc, argv, [] { render::MltRuntime::initialise(); });
}
