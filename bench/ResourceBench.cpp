// SPDX-License-Identifier: GPL-3.0-or-later
// Probing and thumbnailing 100 short media files (25 each of an H.264/AAC movie, an MP3 with
// cover art, a 1920x1080 PNG and a WAV), as an import of 100 files does, and each kind alone
// (argument 0 to 3). "s_per_file" is the cost of one file.

#include "BenchMedia.h"

#include "engine/com/ComPtr.h"
#include "engine/media/MediaFile.h"
#include "engine/media/MediaFileResource.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// All files for argument -1, else the copies of one kind.
QStringList chosen(const benchmark::State& state)
{
    QStringList result;
    for (int i = 0; i < benchMediaFiles().size(); ++i) {
        if (state.range(0) < 0 || i % 4 == state.range(0))
            result.append(benchMediaFiles().at(i));
    }
    return result;
}

void BM_Probe(benchmark::State& state)
{
    const QStringList measured = chosen(state);
    if (measured.isEmpty())
        state.SkipWithError("ffmpeg cannot make the media files");
    for (auto _ : state) {
        for (const QString& file : measured) {
            int32_t result = 0;
            benchmark::DoNotOptimize(engine::MediaFile::open(file, &result, nullptr));
        }
    }
    countPerFile(state, int(measured.size()));
}
BENCHMARK(BM_Probe)->DenseRange(-1, 3)->Unit(benchmark::kMillisecond);

void BM_ProbeAndThumbnail(benchmark::State& state)
{
    const QStringList measured = chosen(state);
    if (measured.isEmpty())
        state.SkipWithError("ffmpeg cannot make the media files");
    for (auto _ : state) {
        for (const QString& file : measured) {
            ComPtr<engine::MediaFileResource> resource;
            if (engine::MediaFileResource::create(file, false, &resource, nullptr) != NLE_OK)
                state.SkipWithError("a file was refused");
        }
    }
    countPerFile(state, int(measured.size()));
}
BENCHMARK(BM_ProbeAndThumbnail)->DenseRange(-1, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
