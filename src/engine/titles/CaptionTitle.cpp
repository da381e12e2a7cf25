// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/titles/CaptionTitle.h"

namespace engine {

// Copies the title under the lock, so a reader never sees one that store() has half replaced.
TitleData CaptionTitle::load() const
{
    std::lock_guard guard(_mutex);
    return _data;
}

bool CaptionTitle::store(const TitleData& title)
{
    std::lock_guard guard(_mutex);
    _data = title;
    return true;
}

}  // namespace engine
