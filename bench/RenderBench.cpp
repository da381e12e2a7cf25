// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering speed: building the MLT graph of 1,000 clips, preview-size frames of a main track
// with two picture-in-picture tracks and a title track, in-process and in melt, 1280x720
// frames with three turned picture-in-picture clips against the main track alone, and frames
// of a clip with its power tools against the clip alone.
//
//   build/bench/render_bench            (melt must be installed; media is made with ffmpeg)

#include "BenchApplication.h"
#include "BenchMemory.h"
#include "BenchProject.h"
#include "engine/interfaces/IAudioClipProcessor.h"
#include "engine/interfaces/ISubPicResource.h"
#include "engine/interfaces/ITrack.h"
#include "engine/interfaces/IVideoClipProcessor.h"
#include "engine/program/MediaResource.h"
#include "engine/program/MediaStream.h"
#include "engine/program/Program.h"
#include "engine/render/GraphBuilder.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/ResourceServices.h"
#include "engine/render/StreamGraph.h"
#include "engine/render/TimelineSnapshot.h"
#include "engine/render/services/PipLook.h"
#include "engine/render/services/PipPainter.h"
#include "engine/render/services/PowerTools.h"

#include <benchmark/benchmark.h>
#include <mlt++/Mlt.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <chrono>

using bench::Project;

namespace {

// `clips` clips over two files: half of them on the main track (with their linked sound,
// each second one with its colour changed, each sound faded in and out, and a dissolve after
// every other clip), a quarter on each of two picture-in-picture tracks. The main-track clip
// in the middle is returned, and its position in `middleAt`.
ComPtr<IClip> fillClips(Project& project, int clips, int64_t* middleAt = nullptr)
{
    const QString a = bench::mediaFile(QStringLiteral("testsrc2"), 10);
    const QString b = bench::mediaFile(QStringLiteral("smptebars"), 10);
    ComPtr<ITrack> main = project.track(true, NLE_TRACK_VIDEO, 0);
    ComPtr<ITrack> sound = project.track(false, NLE_TRACK_AUDIO, 0);
    ComPtr<ITrack> pips[] = {project.track(true, NLE_TRACK_PIP, 2), project.track(true, NLE_TRACK_PIP, 3)};
    ComPtr<IClip> middle;
    int64_t position = 0;
    for (int i = 0; i < clips / 2; ++i) {
        const QString& path = i % 2 ? b : a;
        ComPtr<IClip> picture =
            project.clip(main.get(), NLE_CLIP_VIDEO, path, NLE_RESOURCE_VIDEO, {.position = position, .length = 2000});
        if (i % 2)
            picture.as<IVideoClipProcessor>()->SetBrightness(10);
        if (i == clips / 4) {
            middle = picture;
            if (middleAt)
                *middleAt = position;
        }
        project.clip(sound.get(), NLE_CLIP_AUDIO, path, NLE_RESOURCE_VIDEO, {.position = position, .length = 2000})
            .as<IAudioClipProcessor>()
            ->SetFades(200, 200);
        if (i % 2 == 0) {
            project.clip(main.get(), NLE_CLIP_TRANSITION, QString(), NLE_RESOURCE_TRANSITION,
                         {.position = position + 1600, .length = 400});
            position += 1600;
        } else {
            position += 2000;
        }
    }
    for (int i = 0; i < clips / 4; ++i) {
        for (ComPtr<ITrack>& pip : pips)
            project.clip(pip.get(), NLE_CLIP_PIP_VIDEO, i % 2 ? a : b, NLE_RESOURCE_VIDEO,
                         {.position = int64_t{i} * 3000, .length = 2000});
    }
    return middle;
}

void BM_BuildGraph(benchmark::State& state)
{
    Project project;
    fillClips(project, int(state.range(0)));
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    render::ResourceServices services(*profile);  // kept: producers are reused between builds
    for (auto _ : state) {
        const render::TimelineSnapshot snapshot = render::TimelineSnapshot::of(project.own());
        render::GraphBuilder builder(*profile, services);
        std::unique_ptr<Mlt::Tractor> tractor = builder.build(snapshot);
        benchmark::DoNotOptimize(tractor->get_playtime());
    }
    state.counters["producers"] = double(services.cachedProducers());
}
BENCHMARK(BM_BuildGraph)->ArgName("clips")->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

std::shared_ptr<render::StreamGraph> graphOf(Project& project)
{
    ComPtr<IMediaStream> stream;
    project.program->GetVideoStream(stream.put());
    return render::StreamGraph::of(*dynamic_cast<engine::MediaStream*>(stream.get()));
}

constexpr int kFrames = 250;

// One edit and what follows it until the preview can show it: a main-track clip in the
// middle of the timeline gets a new source start, a player's graph of the program follows
// (`graph_ms`, the old graph released, a new one built) and the picture one second into the
// clip is drawn at the preview's size, as the player makes it.
void BM_GraphUpdateAfterEdit(benchmark::State& state)
{
    Project project;
    int64_t position = 0;
    const ComPtr<IClip> clip = fillClips(project, int(state.range(0)), &position);
    ComPtr<IMediaStream> stream;
    project.program->GetVideoStream(stream.put());
    auto graph = render::StreamGraph::separate(*dynamic_cast<engine::MediaStream*>(stream.get()),
                                               render::ResourceServices::Pictures::Preview);
    graph->picture(position + 1000, render::StreamGraph::kPreviewSize);
    double graphSeconds = 0;
    int64_t round = 0;
    for (auto _ : state) {
        clip->SetSourceStart(++round % 2 ? 40 : 0);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(graph->frames());
        graphSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(graph->picture(position + 1000, render::StreamGraph::kPreviewSize).constBits());
    }
    state.counters["graph_ms"] = graphSeconds * 1000 / double(round);
}
BENCHMARK(BM_GraphUpdateAfterEdit)
    ->ArgName("clips")
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PreviewFramesInProcess(benchmark::State& state)
{
    auto project = bench::overlayProject();
    auto graph = graphOf(*project);
    graph->picture(0);
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame)
            benchmark::DoNotOptimize(graph->picture(int64_t{frame} * 40).constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewFramesInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A grey ellipse on black, the shape of a mask.
QString maskPicture()
{
    QString path = bench::scratchPath(QStringLiteral("ellipse.png"));
    if (!QFile::exists(path)) {
        QImage image(320, 180, QImage::Format_Grayscale8);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(20, 10, 280, 160));
        painter.end();
        image.save(path);
    }
    return path;
}

// A mask, a green key, a gradient border and a shadow on a picture-in-picture clip.
void decorate(IClip* clip)
{
    const ComPtr<ISubPicResource> overlay = ComPtr<IClip>(clip).as<ISubPicResource>();
    const auto mask = makeCom<engine::MediaResource>(
        engine::MediaResource::Description{NLE_RESOURCE_MASK, QStringLiteral("Ellipse"), maskPicture(), QString(), 0});
    overlay->SetMask(mask.get());
    overlay->SetChromaKey({1, 0, 0x00FF00, 20});
    overlay->SetBorder({1, 4, 0, 100, 0xFFFFFF, 0xFF0000, 0});
    overlay->SetShadow({1, 8, 0, 60, 0, 0});
}

// A 1280 by 720 main track and three picture-in-picture clips over it, each turned (on
// tracks of their own): `overlays` 0 leaves them out, 1 places them, 2 also decorates them.
std::unique_ptr<Project> turnedOverlaysProject(int overlays)
{
    auto project = std::make_unique<Project>();
    ComPtr<ITrack> main = project->track(true, NLE_TRACK_VIDEO, 0);
    const QString a = bench::mediaFile(QStringLiteral("testsrc2"), 10);
    const QString b = bench::mediaFile(QStringLiteral("smptebars"), 10);
    project->clip(main.get(), NLE_CLIP_VIDEO, a, NLE_RESOURCE_VIDEO, {.position = 0, .length = 10'000});
    const struct {
        NLEPointF center;
        int32_t angle;
    } places[] = {{{0.25f, 0.3f}, 15}, {{0.7f, 0.35f}, -20}, {{0.5f, 0.7f}, 35}};
    for (int i = 0; i < 3 && overlays > 0; ++i) {
        ComPtr<ITrack> track = project->track(true, NLE_TRACK_PIP, 2 + i);
        ComPtr<IClip> clip = project->clip(track.get(), NLE_CLIP_PIP_VIDEO, i % 2 ? a : b, NLE_RESOURCE_VIDEO,
                                           {.position = 0, .length = 10'000});
        bench::placeOverlay(clip.get(), places[i].center, {0.4f, 0.4f}, places[i].angle);
        if (overlays == 2)
            decorate(clip.get());
    }
    return project;
}

void BM_FramesAt720p(benchmark::State& state)
{
    const QSize size(1280, 720);
    auto project = turnedOverlaysProject(int(state.range(0)));
    auto graph = graphOf(*project);
    graph->picture(0, size);
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame)
            benchmark::DoNotOptimize(graph->picture(int64_t{frame} * 40, size).constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramesAt720p)->ArgName("overlays")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A clip with tilt-shift, ten mosaic areas and face-off (detection included) against the same
// clip without them (`tools` 0), at the preview's size and at 1280 by 720, one frame after
// the other.
void BM_PowerToolFrames(benchmark::State& state)
{
    const QSize size = state.range(0) == 720 ? QSize(1280, 720) : QSize(544, 306);
    auto project = bench::powerToolProject(state.range(1) != 0);
    auto graph = graphOf(*project);
    graph->picture(0, size);
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame)
            benchmark::DoNotOptimize(graph->picture(int64_t{frame} * 40, size).constBits());
    }
    state.counters["fps"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PowerToolFrames)
    ->ArgNames({"height", "tools"})
    ->ArgsProduct({{306, 720}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The power tools' drawing alone on one 1280 by 720 picture of the test pattern, without
// decoding: tilt-shift (1), ten mosaic areas (2), face-off with detection on a new picture
// each time (3), and all three (0).
void BM_DrawPowerToolsAt720p(benchmark::State& state)
{
    mlt_properties properties = mlt_properties_new();
    const int64_t tools = state.range(0);
    if (tools == 0 || tools == 1)
        mlt_properties_set(properties, "tilt_shift", "50 45 25 20");
    if (tools == 0 || tools == 2) {
        QByteArrayList areas;
        for (int i = 0; i < 10; ++i)
            areas << QByteArray::number(0.1 + 0.2 * (i % 5)) + (i < 5 ? " 0.2" : " 0.8") + " 0.12 0.15 20";
        mlt_properties_set(properties, "mosaic", areas.join(';').constData());
    }
    if (tools == 0 || tools == 3) {
        mlt_properties_set_int(properties, "face_off", 1);
        mlt_properties_set_int(properties, "face_block", 20);
    }
    mltservices::PowerTools powerTools(properties);
    QImage pattern(1280, 720, QImage::Format_RGBA8888_Premultiplied);
    QPainter(&pattern).drawImage(pattern.rect(), QImage(bench::mediaFile(QStringLiteral("testsrc2"), 10)));
    int position = 0;
    for (auto _ : state) {
        QImage picture = pattern.copy();
        picture.setPixel(position % 1280, 0, qRgb(position, 0, 0));  // a new picture for the face cache
        powerTools.draw(picture, position++);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["draws_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    mlt_properties_close(properties);
}
BENCHMARK(BM_DrawPowerToolsAt720p)->ArgName("tools")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The compositing alone: one 512 by 288 picture turned by 15 degrees onto a 1280 by 720
// frame, plain (0) or masked, keyed, bordered and shadowed (1), without decoding anything.
void BM_PaintOverlayAt720p(benchmark::State& state)
{
    mlt_properties properties = mlt_properties_new();
    if (state.range(0) == 1) {
        for (const auto& [name, value] : {std::pair{"mask", maskPicture()},
                                          {"mask_rect", "0.5 0.5 1 1"},
                                          {"key_color", "#00ff00"},
                                          {"key_tolerance", "20"},
                                          {"border_width", "0.013"},
                                          {"border_start", "#ffffff"},
                                          {"border_end", "#ff0000"},
                                          {"shadow_distance", "0.026"},
                                          {"shadow_color", "#000000"},
                                          {"shadow_opacity", "0.6"}})
            mlt_properties_set(properties, name, QString(value).toUtf8().constData());
    }
    const mltservices::PipLook look(properties);
    QImage frame(1280, 720, QImage::Format_RGBA8888_Premultiplied);
    QImage overlay(512, 288, QImage::Format_RGBA8888);
    overlay.fill(QColor(40, 90, 200));
    const mltservices::PipPlacement placement{0.4, 0.45, 0.4, 0.4, 15.0, 1.0};
    for (auto _ : state) {
        frame.fill(Qt::darkGray);
        mltservices::PipPainter(frame).paint(overlay, placement, look);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["paints_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    mlt_properties_close(properties);
}
BENCHMARK(BM_PaintOverlayAt720p)->ArgName("decorated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same graph written as MLT XML and rendered by melt at the same size into raw RGBA
// frames, with `real_time` render threads (1: one, like the loop above; -4: four in parallel).
// melt's start-up is taken out by timing 25 and 250 frames and keeping the difference.
double meltSeconds(const QString& graphFile, int frames, int realTime)
{
    return bench::runMelt({graphFile, QStringLiteral("out=%1").arg(frames - 1), QStringLiteral("-consumer"),
                           QStringLiteral("avformat:/dev/null"), QStringLiteral("f=rawvideo"),
                           QStringLiteral("pix_fmt=rgba"), QStringLiteral("an=1"), QStringLiteral("width=544"),
                           QStringLiteral("height=306"), QStringLiteral("real_time=%1").arg(realTime),
                           QStringLiteral("terminate_on_pause=1")})
        .wall;
}

void BM_PreviewFramesInMelt(benchmark::State& state)
{
    auto project = bench::overlayProject();
    const QString graphFile = bench::scratchPath(QStringLiteral("overlays.mlt"));
    graphOf(*project)->writeXml(graphFile);
    for (auto _ : state) {
        const double seconds =
            meltSeconds(graphFile, kFrames, int(state.range(0))) - meltSeconds(graphFile, 25, int(state.range(0)));
        state.SetIterationTime(seconds);
    }
    state.counters["fps"] = benchmark::Counter(double(kFrames - 25) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewFramesInMelt)->Arg(1)->Arg(-4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// Memory across edits: each round moves the main clip's source start and renders one
// picture and its sound, either through the one shared graph of the program (`separate` 0:
// the edit rebuilds it, media producers come from its cache) or through a graph of its own
// that is built and released in the round (`separate` 1, as a player does for each play).
// The resident size before and after `rounds` rounds, and the growth per round.
void BM_MemoryAfterEditRounds(benchmark::State& state)
{
    const int rounds = int(state.range(0));
    const bool separate = state.range(1) != 0;
    double before = 0, after = 0;
    for (auto _ : state) {
        auto project = bench::overlayProject(true);
        ComPtr<ITrack> main;
        ComPtr<IClip> first;
        project->videoGroup->GetTrack(0, main.put());
        main->GetClip(0, first.put());
        ComPtr<IMediaStream> stream;
        project->program->GetVideoStream(stream.put());
        const auto& engineStream = *dynamic_cast<engine::MediaStream*>(stream.get());
        std::shared_ptr<render::StreamGraph> shared = render::StreamGraph::of(engineStream);
        for (int round = 0; round < rounds + 20; ++round) {
            if (round == 20)  // the first rounds fill the decoders' and allocator's pools
                before = bench::residentMegabytes();
            first->SetSourceStart(round % 2 ? 40 : 0);
            const auto graph = separate ? render::StreamGraph::separate(engineStream) : shared;
            benchmark::DoNotOptimize(graph->picture(5000).constBits());
            benchmark::DoNotOptimize(graph->samples(5000, 40).data());
        }
        after = bench::residentMegabytes();
    }
    bench::reportMemoryGrowth(state, before, after, rounds);
}
BENCHMARK(BM_MemoryAfterEditRounds)
    ->ArgNames({"rounds", "separate"})
    ->Args({400, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runInApplication<QGuiApplication>(argc, argv, [] { render::MltRuntime::initialise(); });
}
