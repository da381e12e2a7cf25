// Probing and thumbnailing 100 short media files (25 each of an H.264/AAC movie, an MP3 with
// cover art, a 1920x1080 PNG and a WAV), as an import of 100 files does, and each kind alone
// (argument 0 to 3). "s_per_file" is the cost of one file.

#include "engine/ComPtr.h"
#include "engine/MediaFile.h"
#include "engine/MediaFileResource.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

constexpr int kCopies = 25;

bool ffmpeg(const QString& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"),
                                                        QStringLiteral("error"), QStringLiteral("-y")}
                                                + arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// The 100 files, made once.
const QStringList& files()
{
    static QTemporaryDir folder;
    static QStringList made;
    if (!made.isEmpty())
        return made;
    const QString base = folder.path() + QLatin1Char('/');
    const QStringList originals = {base + "movie.mp4", base + "song.mp3", base + "picture.png", base + "tone.wav"};
    const bool ready =
        ffmpeg("-f lavfi -i testsrc2=size=1280x720:rate=25:duration=3 -f lavfi -i sine=duration=3 -c:v libx264 "
               "-pix_fmt yuv420p -c:a aac " + originals[0])
        && ffmpeg("-f lavfi -i testsrc2=size=500x500 -frames:v 1 " + base + "cover.png")
        && ffmpeg("-f lavfi -i sine=duration=3 -i " + base + "cover.png -map 0:a -map 1:v -c:a libmp3lame -c:v png "
                  "-disposition:v attached_pic " + originals[1])
        && ffmpeg("-f lavfi -i testsrc2=size=1920x1080 -frames:v 1 " + originals[2])
        && ffmpeg("-f lavfi -i sine=duration=3 -ac 2 " + originals[3]);
    if (!ready)
        return made;
    for (int copy = 0; copy < kCopies; ++copy) {
        for (const QString& original : originals) {
            const QString target = original.section(QLatin1Char('.'), 0, -2) + QString::number(copy) + QLatin1Char('.')
                                   + original.section(QLatin1Char('.'), -1);
            QFile::copy(original, target);
            made.append(target);
        }
    }
    return made;
}

// All files for argument -1, else the copies of one kind.
QStringList chosen(const benchmark::State& state)
{
    QStringList result;
    for (int i = 0; i < files().size(); ++i) {
        if (state.range(0) < 0 || i % 4 == state.range(0))
            result.append(files().at(i));
    }
    return result;
}

void perFile(benchmark::State& state, const QStringList& measured)
{
    state.counters["s_per_file"] = benchmark::Counter(double(measured.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
    perFile(state, measured);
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
    perFile(state, measured);
}
BENCHMARK(BM_ProbeAndThumbnail)->DenseRange(-1, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
