// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/MediaProbes.h"

#include "engine/com/ComTypes.h"
#include "engine/media/MediaFile.h"

#include <QFile>
#include <QThread>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace engine {
namespace {

// A file's size and time of change (nanoseconds) as stat gives them. A graph asks for every
// one of its files, so it stays a single stat call.
struct FileStamp {
    int64_t size;
    int64_t modified;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const QString& path)
{
    struct stat status {};
    // Missing files, folders and devices get no stamp, so of() and keep() store nothing for them.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // Joins both parts of the time into one count: 2 s and 5 ns become 2000000005.
    return FileStamp{int64_t(status.st_size),
                     int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + int64_t(status.st_mtim.tv_nsec)};
}

struct Kept {
    FileStamp stamp;
    MediaProbes::Probe probe;
};
// Guards g_kept. It is held for lookups and stores but not while a file is opened, so several
// threads can probe at once.
std::mutex g_mutex;
std::map<QString, Kept> g_kept;

std::optional<MediaProbes::Probe> keptProbe(const QString& path, const FileStamp& stamp)
{
    std::lock_guard guard(g_mutex);
    const auto found = g_kept.find(path);
    // An entry with another stamp counts as absent; the probe that follows overwrites it.
    return found != g_kept.end() && found->second.stamp == stamp ? std::optional(found->second.probe) : std::nullopt;
}

void keepProbe(const QString& path, const FileStamp& stamp, const MediaProbes::Probe& probe)
{
    std::lock_guard guard(g_mutex);
    g_kept[path] = {stamp, probe};
}

MediaProbes::Probe probeOf(const MediaFile& file)
{
    return {NLE_OK,
            {},
            file.description(),
            file.containerDuration(),
            file.pictureStream(),
            file.soundStream(),
            file.seeksExactly()};
}

}  // namespace

MediaProbes::Probe MediaProbes::of(const QString& path)
{
    // Taken before the file is opened: if the file changes meanwhile, the result is stored under
    // the old stamp and the next call probes again.
    const std::optional<FileStamp> stamp = stampOf(path);
    if (stamp) {
        if (std::optional<Probe> kept = keptProbe(path, *stamp))
            return *kept;
    }
    Probe probe;
    probe.result = NLE_OK;
    if (const std::unique_ptr<MediaFile> file = MediaFile::open(path, &probe.result, &probe.error))
        probe = probeOf(*file);
    // Failures are kept too, so a file that cannot be decoded is not opened again until its stamp
    // changes.
    if (stamp)
        keepProbe(path, *stamp, probe);
    return probe;
}

void MediaProbes::keep(const QString& path, const MediaFile& file)
{
    if (const std::optional<FileStamp> stamp = stampOf(path))
        keepProbe(path, *stamp, probeOf(file));
}

void MediaProbes::probeAll(QStringList paths)
{
    paths.removeDuplicates();
    {
        std::lock_guard guard(g_mutex);
        // Only the path is looked up here; whether a kept probe is still current is left to of().
        paths.removeIf([](const QString& path) { return g_kept.count(path) > 0; });
    }
    // One path gains nothing from threads, and none would make the helper count below negative.
    if (paths.size() < 2) {
        for (const QString& path : paths)
            of(path);
        return;
    }
    // Read only from here on (a non-const access to the shared list would copy it on every
    // thread at once).
    const QStringList& toProbe = paths;
    // Each increment hands out a different index, so no path is probed by two of these threads.
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype index = next++; index < toProbe.size(); index = next++)
            of(toProbe.at(index));
    };
    // One fewer than the threads wanted, as the calling thread works too: 10 paths and 8 ideal
    // threads make 7 helpers, 3 paths make 2.
    std::vector<std::thread> helpers(std::min<qsizetype>(paths.size(), std::max(QThread::idealThreadCount(), 1)) - 1);
    for (std::thread& helper : helpers)
        helper = std::thread(work);
    work();
    // The helpers use this function's locals by reference, so they must end before it returns.
    for (std::thread& helper : helpers)
        helper.join();
}

}  // namespace engine
