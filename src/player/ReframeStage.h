// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IVideoClipProcessor.h"
#include "player/EffectStage.h"

#include <QSize>

#include <mutex>

namespace playback {

// How a picture stream is cropped, turned and laid into its frame ("editor_reframe"): the
// crop, rotation and resizer components each keep one and set their own part. The filter
// follows changes while it plays; a new output size changes the pictures' size.
class ReframeStage final : public EffectStage {
public:
    struct Look {
        NLECropRect crop{};  // pixels of the picture as the stream describes it; all 0: none
        int turn = 0;        // quarter turns clockwise
        int mirror = 0;      // bit 1 left to right, bit 2 top to bottom
        int fit = 0;         // IVideoResizer::Mode
        QSize output;        // empty: the size a reader asks for
    };

    Look look() const;
    void setCrop(const NLECropRect& crop);
    void setTurn(int turn);
    void setMirror(int mirror);
    void setFit(int fit);
    void setOutput(QSize output);

    Kind kind() const override { return Kind::Picture; }
    void apply(EffectBuild& build) const override;
    QSize pictureSize() const override { return look().output; }

private:
    template <class Change>
    void change(Change change);

    mutable std::mutex _mutex;
    Look _look;
};

}  // namespace playback
