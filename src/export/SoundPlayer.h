// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Plays a short sound file once (the end-of-export sound). The default plays it through
// the program's sound output; tests install a fake that records what was asked.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Starts playing the file at `path` and returns at once; a file that is missing or
    // cannot be read plays nothing (false).
    virtual bool play(const QString& path) = 0;

    // The installed player, or the default.
    static SoundPlayer& current();
    // Installs `player` (not owned); nullptr goes back to the default.
    static void install(SoundPlayer* player);
};
