// Saving and loading a project of 1,000 clips through the project model: the engine's file,
// and on load the model's tracks and clips rebuilt, the picture-in-picture list tidied and a
// fresh undo manager.

#include "engine/program/Clip.h"
#include "engine/interfaces/INLEService.h"
#include "engine/program/MediaResource.h"
#include "model/clips/AudioClip.h"
#include "model/project/CommonTimeline.h"
#include "model/clips/EffectClip.h"
#include "model/clips/PIPClip.h"
#include "model/clips/TitleClip.h"
#include "model/clips/VideoClip.h"
#include "platform/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr int kMediaFiles = 100;

CommonTimeline& timeline()
{
    return CommonTimeline::defaultCommonTimeline();
}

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
    timeline().service()->CreateClip({kind, resource}, clip.put());
    clip->SetSourceEnd(length);
    auto* own = dynamic_cast<engine::Clip*>(clip.get());
    own->setSetting(QStringLiteral("volume"), 80 + index % 20);
    own->setSetting(QStringLiteral("fades"), QVariantList{500, 250});
    own->setSetting(QStringLiteral("motion"), QVariantMap{{"x", 0.25 + index * 0.001}, {"y", 0.5}});
    return clip;
}

void add(int trackType, int trackIndex, const std::shared_ptr<CommonClip>& clip, int clipType, int64_t position)
{
    clip->setClipType(clipType);
    timeline().CommonTrackByType(trackType, trackIndex)->addClip(clip, position);
}

// A fresh project of 1,000 model clips over 100 existing media files: 300 video clips (each
// with its sound, every third with a transition) and 100 images on the main track, 100 effects,
// 100 titles, 100 overlays on each of two picture-in-picture tracks, 100 sounds and 100 songs.
void fillProject(const QString& mediaFolder)
{
    timeline().initService();
    std::vector<ComPtr<INLEResource>> media;
    for (int i = 0; i < kMediaFiles; ++i) {
        const QString path = mediaFolder + QStringLiteral("/clip%1.mov").arg(i);
        QFile(path).open(QIODevice::WriteOnly);
        media.push_back(ComPtr<INLEResource>(makeCom<engine::MediaResource>(
            engine::MediaResource::Description{NLE_RESOURCE_VIDEO, QStringLiteral("clip%1").arg(i), path, {}, 60'000})));
    }
    const auto mediaAt = [&media](int i) { return media[i % kMediaFiles].get(); };
    timeline().setDisabledSortVideoTracks(true);
    int index = 0;
    for (int i = 0; i < 400; ++i, ++index) {
        const bool image = i % 4 == 3;
        const ComPtr<IClip> picture = engineClip(image ? NLE_CLIP_IMAGE : NLE_CLIP_VIDEO, image ? nullptr : mediaAt(i), 4000, index);
        std::shared_ptr<AudioClip> sound;
        if (!image) {
            sound = AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, mediaAt(i), 4000, index).get());
            sound->setClipType(ClipTypeAudio);
        }
        const auto clip = std::make_shared<VideoClip>(picture.get(), sound);
        add(TrackTypeVideo, 0, clip, image ? ClipTypeImage : ClipTypeVideo, int64_t(i) * 4000);
        if (i % 3 == 0)
            clip->setTransitionClip(engineClip(NLE_CLIP_TRANSITION, nullptr, 1000, index).get());
    }
    timeline().setDisabledSortVideoTracks(false);
    timeline().sortVideoTrackClips();
    for (int i = 0; i < 100; ++i, index += 6) {
        const int64_t at = int64_t(i) * 5000;
        add(TrackTypeEffect, 0, EffectClip::clipWithPointer(engineClip(NLE_CLIP_EFFECT, nullptr, 3000, index).get()),
            ClipTypeEffect, at);
        add(TrackTypeTitle, 0, TitleClip::clipWithPointer(engineClip(NLE_CLIP_TITLE, nullptr, 3000, index).get()),
            ClipTypeTitle, at);
        for (int pip = 0; pip < 2; ++pip) {
            add(TrackTypePIP, pip, PIPClip::clipWithPointer(engineClip(NLE_CLIP_PIP_VIDEO, mediaAt(i + pip), 3000, index).get()),
                ClipTypePIPVideo, at);
            timeline().autoAdjustPIPTracks();
        }
        add(TrackTypeAudio, 0, AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, mediaAt(i), 4000, index).get()),
            ClipTypeAudio, at);
        add(TrackTypeMusic, 0, AudioClip::clipWithPointer(engineClip(NLE_CLIP_AUDIO, mediaAt(i), 4000, index).get()),
            ClipTypeMusic, at);
    }
}

int modelClips()
{
    int count = 0;
    for (const std::shared_ptr<CommonTrack>& track : timeline().allTrack())
        count += static_cast<int>(track->getAllClips().size());
    return count;
}

void BM_ModelSaveProject(benchmark::State& state)
{
    Workspace workspace;
    fillProject(workspace.folder.path());
    const QString document = workspace.folder.filePath(QStringLiteral("Bench.dvproj"));
    QDir().mkpath(document);
    for (auto _ : state) {
        if (!timeline().saveToFile(document))
            state.SkipWithError("save failed");
    }
    state.counters["clips"] = modelClips();
    state.counters["bytes"] = double(QFile(document + QStringLiteral("/project.xml")).size());
}
BENCHMARK(BM_ModelSaveProject)->Unit(benchmark::kMillisecond);

void BM_ModelLoadProject(benchmark::State& state)
{
    Workspace workspace;
    fillProject(workspace.folder.path());
    const QString document = workspace.folder.filePath(QStringLiteral("Bench.dvproj"));
    QDir().mkpath(document);
    timeline().saveToFile(document);
    for (auto _ : state) {
        if (!timeline().loadFromFile(document))
            state.SkipWithError("load failed");
    }
    state.counters["clips"] = modelClips();
}
BENCHMARK(BM_ModelLoadProject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
