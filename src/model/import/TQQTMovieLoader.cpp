// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/import/TQQTMovieLoader.h"

#include "engine/EngineFactories.h"
#include "engine/interfaces/IMediaInfo.h"
#include "engine/com/WideString.h"
#include "model/import/MediaProtection.h"
#include "model/core/GlobalData.h"
#include "model/import/TQQTMovieLoaderDelegate.h"
#include "platform/MainThread.h"
#include "platform/WorkerThreads.h"

// Each load runs on a worker thread and comes back to the main thread, where its number is
// compared with the newest one before the movie is kept and the delegate told. The worker works on
// copies and its own pointer, so the members are touched on the main thread alone and need no
// lock.
TQQTMovieLoader& TQQTMovieLoader::sharedLoader()
{
    static TQQTMovieLoader loader;
    return loader;
}

void TQQTMovieLoader::startLoad(const QString& path)
{
    _movie.reset();
    const uint64_t load = ++_load;
    WriteLog(QStringLiteral("loading movie %1").arg(path));
    platform::runOnWorkerThread([this, load, path] {
        ComPtr<INLEResource> movie;
        const int32_t result = CreateMediaFileResource(getWCharString(path).c_str(), movie.put());
        platform::runOnMainThread(
            [this, load, path, movie, result] { handleLoadStateChanged(load, path, movie, result); }, false);
    });
}

void TQQTMovieLoader::handleLoadStateChanged(uint64_t load, const QString& path, const ComPtr<INLEResource>& movie,
                                             int32_t result)
{
    // With two quick starts the first answer carries 1 while `_load` is already 2, so it is
    // dropped and the delegate hears of the second alone.
    if (load != _load)
        return;
    const bool loaded = result == NLE_OK && movie;
    WriteLog(loaded ? QStringLiteral("movie loaded: %1").arg(path)
                    : QStringLiteral("movie cannot be loaded (error %1): %2").arg(result).arg(path));
    _movie = loaded ? movie : nullptr;
    if (_delegate)
        _delegate->loaderDidFinishLoading(loaded ? LoadStatePlayable : LoadStateError);
}

bool TQQTMovieLoader::isMovieDRMProtected() const
{
    ComPtr<IMediaInfo> info;
    return _movie && _movie->GetMediaInfo(info.put()) == NLE_OK && MediaProtection::isProtected(info.get());
}

void TQQTMovieLoader::invalidateLoader()
{
    _delegate = nullptr;
    _movie.reset();
    // Makes the number of a load still under way stale, so its answer fails the check in
    // handleLoadStateChanged().
    ++_load;
}
