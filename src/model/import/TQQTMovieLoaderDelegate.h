// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Observer of the movie loader (TQQTMovieLoader). The default body does nothing.
class TQQTMovieLoaderDelegate {
public:
    virtual ~TQQTMovieLoaderDelegate() = default;

    // The load started last has ended, on the main thread: TQQTMovieLoader::LoadStatePlayable
    // or LoadStateError.
    virtual void loaderDidFinishLoading(int loadState) { (void)loadState; }
};
