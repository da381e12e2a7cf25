// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResource.h"

#include <QString>

#include <cstdint>

class TQQTMovieLoaderDelegate;

// Opens a movie file without blocking the main thread: the engine probes it (and makes its
// thumbnail) on a worker, and the delegate hears the end on the main thread, once per load,
// success or not. A new load, or invalidateLoader(), drops the answer of the one before. One
// shared loader; main thread only, with a running Qt application.
class TQQTMovieLoader {
public:
    enum LoadState : int {
        LoadStateError = -1,
        LoadStatePlayable = 10000,  // probed: its length, streams and picture are known
    };

    static TQQTMovieLoader& sharedLoader();

    // Not owned; nullptr for none.
    void setLoaderDelegate(TQQTMovieLoaderDelegate* delegate) { _delegate = delegate; }
    // Starts loading `path`, in place of the movie loaded or loading before.
    void startLoad(const QString& path);
    // The movie as a media resource; null until a load has succeeded.
    ComPtr<INLEResource> movie() const { return _movie; }
    // The loaded movie is locked (a copy-protected DVD title, a movie with encrypted tracks);
    // false without a movie.
    bool isMovieDRMProtected() const;
    // Forgets the delegate and the movie; a load under way reports nothing.
    void invalidateLoader();

private:
    void handleLoadStateChanged(uint64_t load, const QString& path, const ComPtr<INLEResource>& movie, int32_t result);

    TQQTMovieLoaderDelegate* _delegate = nullptr;
    ComPtr<INLEResource> _movie;
    uint64_t _load = 0;  // numbers the loads, so that only the last one is answered
};
