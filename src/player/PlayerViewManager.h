// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "player/IPlayerViewManager.h"

#include <memory>

namespace playback {

class MltPlayback;

// The view manager a media player hands out: makes views fed by that player and finds any
// view of the process by id.
class PlayerViewManager final : public engine::ComBase<IPlayerViewManager> {
public:
    explicit PlayerViewManager(std::shared_ptr<MltPlayback> playback);

    int32_t CreateView(QWidget* host, const NLERect* rect, IPlayerView** view) override;
    int32_t GetView(uint32_t id, IPlayerView** view) override;

private:
    const std::shared_ptr<MltPlayback> _playback;
};

}  // namespace playback
