// SPDX-License-Identifier: GPL-3.0-or-later
// The project model at scale: saving and loading projects of 1,000 and 10,000 clips (the load
// includes the rebuild of the model's tracks and clips, the picture-in-picture list tidied and a
// fresh undo manager), and single edits of the main track (insert, move, split, delete) and
// their undo on such projects, and building such a project clip by clip with the layout that
// follows each add.

#include "MainTrackEdit.h"
#include "engine/program/Clip.h"
#include "engine/interfaces/INLEService.h"
#include "engine/program/MediaResource.h"
#include "model/clips/AudioClip.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "model/clips/EffectClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"
#include "model/clips/VideoClip.h"
#include "platform/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kMediaFiles = 100;

// A bench's own folder, with the user defaults (where a save remembers its file) in it.
struct Workspace {
    Workspace() : defaults(folder.filePath(QStringLiteral("defaults.plist")))
    {
        platform::UserDefaults::setStandardUserDefaults(&defaults);
    }
    ~Workspace() { platform::UserDefaults::setStandardUserDefaults(nullptr); }

    QTemporaryDir folder;
    platform::UserDefaults defaults;
};

ComPtr<IClip> engineClip(int32_t kind, INLEResource* resource, int64_t length, int index)
{
    ComPtr<IClip> clip;
    CommonTimeline::defaultCommonTimeline().service()->CreateClip({kind, resource}, clip.put());
    clip->SetSourceEnd(length);
    auto* own = dynamic_cast<engine::Clip*>(clip.get());
    own->setSetting(QStringLiteral("volume"), 80 + index % 20);
    own->setSetting(QStringLiteral("fades"), QVariantList{500, 250});
    own->setSetting(QStringLiteral("motion"), QVariantMap{{"x", 0.25 + index * 0.001}, {"y", 0.5}});
    return clip;
}

void add(TrackType trackType, int trackIndex, const std::shared_ptr<CommonClip>& clip, ClipType clipType,
         int64_t position)
{
    clip->setClipType(clipType);
    CommonTimeline::defaultCommonTimeline().CommonTrackByType({trackType, trackIndex})->addClip(clip, position);
}

// A fresh project of `clips` model clips (a multiple of 1,000) over 100 existing media files.
// Per 1,000: 300 video clips (each with its sound, every third with a transition) and 100
// images on the main track, 100 effects, 100 titles, 100 overlays on each of two
// picture-in-picture tracks, 100 sounds and 100 songs. The layout runs once at the end, or
// after every add when `layoutEachClip` (as clips placed one at a time are laid out).
void fillProject(const QString& mediaFolder, int clips, bool layoutEachClip = false)
{
    CommonTimeline::defaultCommonTimeline().initService();
    std::vector<ComPtr<INLEResource>> media;
    for (int i = 0; i < kMediaFiles; ++i) {
        const QString path = mediaFolder + QStringLiteral("/clip%1.mov").arg(i);
        QFile(path).open(QIODevice::WriteOnly);
        media.emplace_back(makeCom<engine::MediaResource>(
            engine::MediaResource::Description{NLE_RESOURCE_VIDEO, QStringLiteral("clip%1").arg(i), path, {}, 60'000}));
    }
    const auto mediaAt = [&media](int i) { return media[i % kMediaFiles].get(); };
    const int hundreds = clips / 10;
    CommonTimeline::defaultCommonTimeline().setDisabledSortVideoTracks(!layoutEachClip);
    int index = 0;
    for (int i = 0; i < 4 * hundreds; ++i, ++index) {
        const bool image = i % 4 == 3;
        const ComPtr<IClip> picture =
            engineClip(image ? NLE_CLIP_IMAGE : NLE_CLIP_VIDEO, image ? nullptr : mediaAt(i), 4000, index);
        std::shared_ptr<AudioClip> sound;
        if (!image) {
            sound = AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, mediaAt(i), 4000, index).get());
            sound->setClipType(ClipType::Audio);
        }
        const auto clip = std::make_shared<VideoClip>(picture.get(), sound);
        add(TrackType::Video, 0, clip, image ? ClipType::Image : ClipType::Video, int64_t(i) * 4000);
        if (i % 3 == 0)
            clip->setTransitionClip(engineClip(NLE_CLIP_TRANSITION, nullptr, 1000, index).get());
    }
    for (int i = 0; i < hundreds; ++i, index += 6) {
        const int64_t at = int64_t(i) * 5000;
        add(TrackType::Effect, 0, EffectClip::clipWithPointer(engineClip(NLE_CLIP_EFFECT, nullptr, 3000, index).get()),
            ClipType::Effect, at);
        add(TrackType::Title, 0, TitleClip::clipWithPointer(engineClip(NLE_CLIP_TITLE, nullptr, 3000, index).get()),
            ClipType::Title, at);
        for (int pip = 0; pip < 2; ++pip) {
            add(TrackType::PIP, pip,
                PIPClip::clipWithPointer(engineClip(NLE_CLIP_PIP_VIDEO, mediaAt(i + pip), 3000, index).get()),
                ClipType::PIPVideo, at);
            CommonTimeline::defaultCommonTimeline().autoAdjustPIPTracks();
        }
        add(TrackType::Audio, 0, AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, mediaAt(i), 4000, index).get()),
            ClipType::Audio, at);
        add(TrackType::Music, 0, AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, mediaAt(i), 4000, index).get()),
            ClipType::Music, at);
    }
    CommonTimeline::defaultCommonTimeline().setDisabledSortVideoTracks(false);
    CommonTimeline::defaultCommonTimeline().sortVideoTrackClips();
}

int modelClips()
{
    int count = 0;
    for (const std::shared_ptr<CommonTrack>& track : CommonTimeline::defaultCommonTimeline().allTrack())
        count += static_cast<int>(track->getAllClips().size());
    return count;
}

// A project of `clips` clips saved in the workspace and loaded, so that it has its undo
// manager; kept for the next benchmark of the same size (edits are undone after each run).
struct BenchProject {
    std::unique_ptr<Workspace> workspace;
    QString document;
    int clips = 0;
};

BenchProject& project(int clips)
{
    static BenchProject current;
    if (current.clips != clips || modelClips() != clips) {
        current = {};
        current.workspace = std::make_unique<Workspace>();
        fillProject(current.workspace->folder.path(), clips);
        current.document = current.workspace->folder.filePath(QStringLiteral("Bench.dvproj"));
        QDir().mkpath(current.document);
        CommonTimeline::defaultCommonTimeline().saveToFile(current.document);
        CommonTimeline::defaultCommonTimeline().loadFromFile(current.document);
        current.clips = clips;
    }
    return current;
}

void BM_ModelSaveProject(benchmark::State& state)
{
    const BenchProject& bench = project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!CommonTimeline::defaultCommonTimeline().saveToFile(bench.document))
            state.SkipWithError("save failed");
    }
    state.counters["clips"] = modelClips();
    state.counters["bytes"] = double(QFile(bench.document + QStringLiteral("/project.xml")).size());
}

void BM_ModelLoadProject(benchmark::State& state)
{
    const BenchProject& bench = project(static_cast<int>(state.range(0)));
    CommonTimeline::defaultCommonTimeline().saveToFile(bench.document);
    for (auto _ : state) {
        if (!CommonTimeline::defaultCommonTimeline().loadFromFile(bench.document))
            state.SkipWithError("load failed");
    }
    state.counters["clips"] = modelClips();
}

using Edit = bench::MainTrackEdit;
const std::pair<Edit, std::string> kEdits[] = {
    {Edit::Insert, "insert"}, {Edit::Move, "move"}, {Edit::Split, "split"}, {Edit::Delete, "delete"}};

// A main-track clip in the middle of the project.
std::shared_ptr<CommonClip> middleClip()
{
    const ClipList clips =
        CommonTimeline::defaultCommonTimeline().CommonTrackByType({TrackType::Video, 0})->getAllClips();
    return clips[clips.size() / 2];
}

std::shared_ptr<CommonClip> newVideoClip()
{
    ComPtr<IClip> picture;
    middleClip()->clipPointerValue()->Clone(picture.put());
    ComPtr<INLEResource> resource;
    picture->GetResource(resource.put());
    const auto sound = AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, resource.get(), 4000, 0).get());
    sound->setClipType(ClipType::Audio);
    const auto clip = std::make_shared<VideoClip>(picture.get(), sound);
    clip->setClipType(ClipType::Video);
    return clip;
}

// One user action, as the timeline does it: one undo group.
void editOnce(Edit edit)
{
    constexpr int64_t kThreeClips = int64_t{3} * 3600;  // a move drags the clip three clips later
    bench::editMainTrackClip(edit, middleClip(), edit == Edit::Insert ? newVideoClip() : nullptr, kThreeClips);
}

// A fresh project of argument 0 clips built clip by clip, each add laid out, with an undo
// manager recording every add as a user's adds are.
void BM_ModelBuildProject(benchmark::State& state)
{
    const int clips = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Workspace workspace;
        delete g_CommonUndoManager;
        g_CommonUndoManager = new TQCustomUndoManager;
        state.ResumeTiming();
        fillProject(workspace.folder.path(), clips, true);
    }
    state.counters["clips"] = modelClips();
}

// The edit timed, then undone untimed, on a project of argument 0 clips.
void BM_ModelEdit(benchmark::State& state, Edit edit)
{
    project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        editOnce(edit);
        state.PauseTiming();
        g_CommonUndoManager->undo();
        state.ResumeTiming();
    }
    state.counters["clips"] = modelClips();
}

// The edit done untimed, then its undo timed.
void BM_ModelUndoEdit(benchmark::State& state, Edit edit)
{
    project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        editOnce(edit);
        state.ResumeTiming();
        g_CommonUndoManager->undo();
    }
    state.counters["clips"] = modelClips();
}

}  // namespace

// Registered size by size, so that each project is made once; the builds come last, as they
// leave a project that the others would not recognise as theirs.
int main(int argc, char** argv)
{
    for (const int clips : {1000, 10'000}) {
        benchmark::RegisterBenchmark("BM_ModelSaveProject", BM_ModelSaveProject)
            ->Arg(clips)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ModelLoadProject", BM_ModelLoadProject)
            ->Arg(clips)
            ->Unit(benchmark::kMillisecond);
        for (const auto& [edit, name] : kEdits) {
            benchmark::RegisterBenchmark(("BM_ModelEdit/" + name).c_str(), BM_ModelEdit, edit)
                ->Arg(clips)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_ModelUndoEdit/" + name).c_str(), BM_ModelUndoEdit, edit)
                ->Arg(clips)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const int clips : {1000, 10'000})
        benchmark::RegisterBenchmark("BM_ModelBuildProject", BM_ModelBuildProject)
            ->Arg(clips)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
