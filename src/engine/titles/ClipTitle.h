// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/titles/TitleBase.h"

namespace engine {

class Clip;

// Title `index` of a title clip's own caption (see ClipCaption), kept in the clip's settings.
class ClipTitle final : public TitleBase {
public:
    ClipTitle(ComPtr<Clip> clip, int index) : _clip(std::move(clip)), _index(index) {}

    const Clip* clip() const { return _clip.get(); }
    int index() const { return _index; }

protected:
    TitleData load() const override;
    // False when the clip no longer has this title.
    bool store(const TitleData& title) override;

private:
    const ComPtr<Clip> _clip;
    const int _index;
};

}  // namespace engine
