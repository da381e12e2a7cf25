// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading a project of 1,000 clips on 10 tracks.

#include "engine/program/Clip.h"
#include "engine/com/ComPtr.h"
#include "engine/EngineFactories.h"
#include "engine/interfaces/INLEService.h"
#include "engine/interfaces/IProgram.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/interfaces/ITrack.h"
#include "engine/interfaces/ITrackGroup.h"
#include "engine/program/MediaResource.h"
#include "engine/com/WideString.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int kTracks = 10;
constexpr int kClipsPerTrack = 100;
// Equal to the clips per track, so the modulo in fill gives every track each file exactly once,
// and each file is shared by ten clips.
constexpr int kMediaFiles = 100;

struct Project {
    ComPtr<INLEService> service;
    ComPtr<IProgram> program;
    ComPtr<ISerialize> serialize;
};

// Each call creates its own service, which lets BM_LoadProject read into a project separate from
// the one that wrote the file.
Project makeProject()
{
    Project project;
    CreateServiceInstance(project.service.put());
    project.service->GetProgram(project.program.put());
    // Asked of the program itself, so Save and Load act on the same program whose track groups
    // fill adds to.
    project.serialize = project.program.as<ISerialize>();
    return project;
}

// Five video and five audio tracks of 100 clips each over 100 existing media files, every
// clip with a few settings, as a busy real project would have.
void fill(Project& project, const QString& mediaFolder)
{
    std::vector<ComPtr<INLEResource>> media;
    for (int i = 0; i < kMediaFiles; ++i) {
        const QString path = mediaFolder + QStringLiteral("/clip%1.mov").arg(i);
        QFile file(path);
        // Opening for writing is enough to create an empty file; it closes when `file` goes out of
        // scope at the end of the pass.
        file.open(QIODevice::WriteOnly);
        media.emplace_back(makeCom<engine::MediaResource>(
            engine::MediaResource::Description{NLE_RESOURCE_VIDEO, QFileInfo(path).baseName(), path, {}, 60'000}));
    }
    ComPtr<ITrackGroup> video, audio;
    project.program->GetVideoTrackGroup(video.put());
    project.program->GetAudioTrackGroup(audio.put());
    for (int t = 0; t < kTracks; ++t) {
        const bool isVideo = t < kTracks / 2;
        ComPtr<ITrack> track;
        // The index runs on across both groups: video tracks get 0 to 4, audio tracks 5 to 9.
        project.service->CreateTrack(NLETrackDescriptor{isVideo ? NLE_TRACK_PIP : NLE_TRACK_AUDIO, t, 64, 48},
                                     track.put());
        (isVideo ? video : audio)->AddTrack(track.get());
        for (int c = 0; c < kClipsPerTrack; ++c) {
            ComPtr<IClip> clip;
            // The step of 7 makes tracks start on different files: clip 0 uses file 0 on track 0
            // and file 7 on track 1, and the last clip of track 9 wraps to (63 + 99) % 100 = 62.
            project.service->CreateClip(NLEClipDescriptor{isVideo ? NLE_CLIP_PIP_VIDEO : NLE_CLIP_AUDIO,
                                                          media[(t * 7 + c) % kMediaFiles].get()},
                                        clip.put());
            clip->SetSourceStart(1000);
            clip->SetSourceEnd(5000);
            // setSetting is called on the concrete class, not through IClip; `own` only borrows
            // the object that `clip` holds.
            auto* own = dynamic_cast<engine::Clip*>(clip.get());
            own->setSetting(QStringLiteral("volume"), 80 + c % 20);
            own->setSetting(QStringLiteral("fades"), QVariantList{500, 250});
            own->setSetting(QStringLiteral("motion"),
                            QVariantMap{{"x", 0.25 + c * 0.001}, {"y", 0.5}, {"scale", 0.3333333333333333}});
            // The step equals the source range set above, 5000 - 1000 = 4000, so clips abut: clip
            // 1 starts at 4000, clip 99 at 396000.
            track->AddClip(clip.get(), int64_t(c) * 4000);
        }
    }
}

void BM_SaveProject(benchmark::State& state)
{
    // Declared before the project so that it is destroyed after it: the media files exist as long
    // as the clips that refer to them.
    QTemporaryDir folder;
    Project project = makeProject();
    fill(project, folder.path());
    const std::wstring path = getWCharString(folder.filePath(QStringLiteral("project.nle")));
    for (auto _ : state) {
        if (project.serialize->Save(path.c_str()) != NLE_OK)
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFileInfo(folder.filePath(QStringLiteral("project.nle"))).size());
    state.counters["clips"] = kTracks * kClipsPerTrack;
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state)
{
    QTemporaryDir folder;
    Project source = makeProject();
    fill(source, folder.path());
    const std::wstring path = getWCharString(folder.filePath(QStringLiteral("project.nle")));
    source.serialize->Save(path.c_str());
    // One target serves all iterations, so only the first load meets an empty program; later ones
    // also include replacing or adding to what the previous load left.
    Project target = makeProject();
    for (auto _ : state) {
        if (target.serialize->Load(path.c_str()) != NLE_OK)
            state.SkipWithError("load failed");
    }
    state.counters["clips"] = kTracks * kClipsPerTrack;
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main without creating a Qt application object, so the code measured here must not need
// one.
BENCHMARK_MAIN();
