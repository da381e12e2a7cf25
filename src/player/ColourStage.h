// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectStage.h"

#include <mutex>

namespace playback {

// The colour and sharpness of a picture stream, in the clip editors' scales (IVideoEffect):
// FFmpeg's "eq" (brightness, contrast, saturation), "hue" and "unsharp" filters, as far as
// they change anything. A change builds the graph again.
class ColourStage final : public EffectStage {
public:
    struct Colour {
        int brightness = 0;  // -100 to 100
        int contrast = 0;    // -100 to 100
        int saturation = 0;  // -100 to 100
        int hue = 0;         // degrees
        int sharpness = 0;   // -100 to 100
        friend bool operator==(const Colour&, const Colour&) = default;
    };

    Colour colour() const;
    void setColour(const Colour& colour);

    Kind kind() const override { return Kind::Picture; }
    void apply(EffectBuild& build) const override;

private:
    mutable std::mutex _mutex;
    Colour _colour;
};

}  // namespace playback
