// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/MyPlayer.h"

#include <QWidget>

namespace playback {
class PlayerSurface;
}

// The preview window of the title look programs: a 544 × 306 player surface (the preview size
// the title editors read) showing a generated paused picture, a sky over a field with a sun.
class TitleLookPreview {
public:
    TitleLookPreview();

    QWidget* host() { return &_host; }
    playback::PlayerSurface* surface() const { return _surface; }

private:
    QWidget _host;
    MyPlayer _player;
    playback::PlayerSurface* _surface = nullptr;
};
