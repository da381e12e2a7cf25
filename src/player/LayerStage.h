// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IMediaStream.h"
#include "player/EffectStage.h"
#include "player/IVideoCompositonItem.h"

#include <mutex>

namespace playback {

// One layer of a compositor: the pictures of its input stream (with the effects on that
// stream's way) laid over the stream so far in a rectangle of the frame, at an opacity
// (MLT's "affine"). A new input builds the graph again; the rectangle and the opacity are
// followed while it plays.
class LayerStage final : public EffectStage {
public:
    struct Place {
        NLERectF rect{0, 0, 1, 1};
        int opacity = 100;  // percent
    };

    ComPtr<IMediaStream> input() const;
    void setInput(IMediaStream* input);
    Place place() const;
    void setPlace(const Place& place);

    Kind kind() const override { return Kind::Picture; }
    void apply(EffectBuild& build) const override;

private:
    mutable std::mutex _mutex;
    ComPtr<IMediaStream> _input;
    Place _place;
};

}  // namespace playback
