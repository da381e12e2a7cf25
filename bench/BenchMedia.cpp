// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchMedia.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Makes the import benchmarks' media: ffmpeg writes four originals, and numbered copies of them
// form the list that is returned. The folder and the list are static, so later calls get the same
// files, and the folder is removed when the process ends. countPerFile() then turns an iteration's
// time into a figure per file.
constexpr int kCopies = 25;

bool ffmpeg(const QString& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"),
                                                        QStringLiteral("error"), QStringLiteral("-y")}
                                                + arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    // waitForFinished() is false when ffmpeg cannot be started or takes over 60 s, so both count
    // as failure.
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

}  // namespace

const QStringList& benchMediaFiles()
{
    // A name without spaces: the ffmpeg arguments are split at spaces.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/bench-media-XXXXXX"));
    static QStringList made;
    if (!made.isEmpty())
        return made;
    const QString base = folder.path() + QLatin1Char('/');
    const QStringList originals = {base + "movie.mp4", base + "song.mp3", base + "picture.png", base + "tone.wav"};
    // The chain stops at the first failure, and the cover must come before the MP3 that takes it
    // in as an attached picture.
    const bool ready =
        ffmpeg("-f lavfi -i testsrc2=size=1280x720:rate=25:duration=3 -f lavfi -i sine=duration=3 -c:v libx264 "
               "-pix_fmt yuv420p -c:a aac "
               + originals[0])
        && ffmpeg("-f lavfi -i testsrc2=size=500x500 -frames:v 1 " + base + "cover.png")
        && ffmpeg("-f lavfi -i sine=duration=3 -i " + base
                  + "cover.png -map 0:a -map 1:v -c:a libmp3lame -c:v png "
                    "-disposition:v attached_pic "
                  + originals[1])
        && ffmpeg("-f lavfi -i testsrc2=size=1920x1080 -frames:v 1 " + originals[2])
        && ffmpeg("-f lavfi -i sine=duration=3 -ac 2 " + originals[3]);
    // The list is still empty here, so the next call tries again.
    if (!ready)
        return made;
    for (int copy = 0; copy < kCopies; ++copy) {
        for (const QString& original : originals) {
            // The number goes before the last dot: movie.mp4 becomes movie0.mp4 up to movie24.mp4.
            const QString target = original.section(QLatin1Char('.'), 0, -2) + QString::number(copy) + QLatin1Char('.')
                                   + original.section(QLatin1Char('.'), -1);
            QFile::copy(original, target);
            made.append(target);
        }
    }
    return made;
}

void countPerFile(benchmark::State& state, int files)
{
    // The rate is files times iterations over time, and kInvert turns it round: 100 files in a 2 s
    // iteration give 0.02 s per file.
    state.counters["s_per_file"] =
        benchmark::Counter(double(files), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
