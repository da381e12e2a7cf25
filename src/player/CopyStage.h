// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectStage.h"

#include <QImage>

#include <memory>
#include <mutex>

namespace playback {

// Lets a picture stream through and keeps the last picture rendered through it
// ("editor_copy"), in the format it was rendered in until it is read.
class CopyStage final : public EffectStage {
public:
    CopyStage();

    // The last picture (RGBA), null before the first.
    QImage picture() const;

    Kind kind() const override { return Kind::Picture; }
    void apply(EffectBuild& build) const override;

private:
    struct Kept;
    const std::shared_ptr<Kept> _kept;
};

}  // namespace playback
