// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/TextStage.h"

#include "player/EffectBuild.h"

#include <mlt++/Mlt.h>

namespace playback {

// Returns a copy made under the lock, so a caller never reads the strings while change() is
// writing them.
TextStage::Text TextStage::text() const
{
    std::lock_guard guard(_mutex);
    return _text;
}

void TextStage::apply(EffectBuild& build) const
{
    auto filter = std::make_shared<Mlt::Filter>(build.profile(), "editor_text");
    if (!filter->is_valid())
        return;
    build.attach(*filter);
    // Each call takes one snapshot through text(), so all six properties belong to the same state.
    // The captured shared pointer keeps the filter object alive as long as the callback.
    build.follow(*this, [this, filter] {
        const Text now = text();
        filter->set("text", now.text.toUtf8().constData());
        filter->set("family", now.family.toUtf8().constData());
        filter->set("size", now.size);
        filter->set("colour", now.colour.name().toUtf8().constData());
        filter->set("x", now.x);
        filter->set("y", now.y);
    });
}

}  // namespace playback
