// Export speed: the timeline with a dissolve, two picture-in-picture tracks and a title, 1280x720
// at 25 fps, encoded to H.264/AAC in MP4 by the converter (through MediaConverterControl, as
// an export does) against melt rendering the same graph, written as MLT XML, with the same
// consumer settings and render threads. The target: the converter within 5 % of melt's time.
//
//   build/bench/export_bench            (melt must be installed; media is made with ffmpeg)

#include "BenchApplication.h"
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
#include <QGuiApplication>
#include <QThread>

namespace {

const MediaParameter kBlock{"MP4 "_fcc, {"H264"_fcc, 1280, 720, 25.0, 5'000'000}, {"AAC "_fcc, 48000, 2, 128'000}};

// The render threads the converter gives MLT's consumer.
int renderThreads() { return std::max(1, QThread::idealThreadCount() / 2); }

// Converts the project's timeline to `path`; the wall time in seconds, or -1 when it failed.
double convertSeconds(bench::Project& project, const QString& path)
{
    ComPtr<IMediaStream> video, audio;
    project.program->GetVideoStream(video.put());
    project.program->GetAudioStream(audio.put());
    auto& center = platform::NotificationCenter::defaultCenter();
    bool ended = false, failed = false;
    const auto endId = center.addObserver(ConvertDidEndNotification, QVariant(), [&](const platform::Notification&) { ended = true; });
    const auto failId = center.addObserver(ConvertDidFailedNotification, QVariant(), [&](const platform::Notification&) { failed = true; });
    QElapsedTimer timer;
    timer.start();
    MediaConverterControl control;
    control.setConverterStream(video.get(), audio.get());
    control.start(path, convertMediaParameterToEncodeParam(kBlock));
    while (!ended && !failed)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const double seconds = timer.nsecsElapsed() / 1e9;
    center.removeObserver(endId);
    center.removeObserver(failId);
    return failed ? -1.0 : seconds;
}

// melt renders the graph file to `path` with the converter's consumer settings.
double meltSeconds(const QString& graphFile, const QString& path)
{
    QStringList arguments{graphFile, QStringLiteral("-consumer"), QStringLiteral("avformat:") + path};
    const std::optional<ConsumerProperties> properties = CodecTable::consumerProperties(convertMediaParameterToEncodeParam(kBlock));
    for (const ConsumerProperties::Property& property : properties->properties())
        arguments << QString::fromUtf8(property.first + '=' + property.second);
    arguments << QStringLiteral("real_time=%1").arg(-renderThreads()) << QStringLiteral("terminate_on_pause=1")
              << QStringLiteral("rescale=bilinear");
    return bench::runMelt(arguments);
}

void BM_ExportToH264(benchmark::State& state)
{
    auto project = bench::overlayProject(true);
    const QString path = bench::scratchPath(QStringLiteral("export.mp4"));
    for (auto _ : state) {
        const double seconds = convertSeconds(*project, path);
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
    ComPtr<IMediaStream> video;
    project->program->GetVideoStream(video.put());
    const QString graphFile = bench::scratchPath(QStringLiteral("export.mlt"));
    render::StreamGraph::of(*dynamic_cast<engine::MediaStream*>(video.get()))->writeXml(graphFile);
    const QString path = bench::scratchPath(QStringLiteral("melt.mp4"));
    for (auto _ : state)
        state.SetIterationTime(meltSeconds(graphFile, path));
    state.counters["file_kb"] = double(QFile(path).size()) / 1024.0;
}
BENCHMARK(BM_MeltToH264)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runInApplication<QGuiApplication>(argc, argv, [] { render::MltRuntime::initialise(); });
}
