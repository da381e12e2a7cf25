// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BenchEvents.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerSurface.h"
#include "player/PlayerViewController.h"

namespace bench {

// Shows `pane` at the main window's preview size and lets it settle; the surface that shows
// its pictures.
inline const playback::PlayerSurface& showPane(PlayerViewController& pane)
{
    pane.resize(620, 390);
    pane.show();
    runEventsFor(50);
    return *pane.playerView()->findChild<playback::PlayerSurface*>();
}

}  // namespace bench
