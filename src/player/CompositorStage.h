// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectStage.h"
#include "player/LayerStage.h"

#include <memory>
#include <mutex>
#include <vector>

namespace playback {

// Layers laid over a picture stream, the first one lowest: each layer is a LayerStage (a
// compositor item's). A layer more or less builds the graph again.
class CompositorStage final : public EffectStage {
public:
    std::vector<std::shared_ptr<const LayerStage>> layers() const;
    void setLayers(std::vector<std::shared_ptr<const LayerStage>> layers);

    Kind kind() const override { return Kind::Picture; }
    void apply(EffectBuild& build) const override;

private:
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<const LayerStage>> _layers;
};

}  // namespace playback
