// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/CompositorStage.h"

#include "player/EffectBuild.h"

namespace playback {

// Holds the list of layers and applies them in order, the lowest first. Readers get a copy of the
// list, so building runs without the lock and its shared pointers keep the layers alive even if
// setLayers() replaces them meanwhile.
std::vector<std::shared_ptr<const LayerStage>> CompositorStage::layers() const
{
    std::lock_guard guard(_mutex);
    return _layers;
}

void CompositorStage::setLayers(std::vector<std::shared_ptr<const LayerStage>> layers)
{
    {
        std::lock_guard guard(_mutex);
        _layers = std::move(layers);
    }
    // Called after the lock is released, since apply() takes it again through layers().
    layoutChanged();
}

void CompositorStage::apply(EffectBuild& build) const
{
    for (const std::shared_ptr<const LayerStage>& layer : layers())
        build.apply(*layer);
}

}  // namespace playback
