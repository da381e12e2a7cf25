// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerViewManager.h"

#include "player/PlayerView.h"

namespace playback {

// Creation and lookup both end in handOut, which yields the result code and the caller's view
// pointer.
PlayerViewManager::PlayerViewManager(std::shared_ptr<MltPlayback> playback) : _playback(std::move(playback)) {}

int32_t PlayerViewManager::CreateView(QWidget* host, const NLERect* rect, IPlayerView** view)
{
    return handOut(PlayerView::create(_playback, host, rect), view);
}

int32_t PlayerViewManager::GetView(uint32_t id, IPlayerView** view)
{
    const int32_t result = handOut(PlayerView::find(id), view);
    // An id without a view becomes NLE_NOT_FOUND; handOut's own errors pass unchanged, without
    // `*view` being read.
    return result == NLE_OK && !*view ? NLE_NOT_FOUND : result;
}

}  // namespace playback
