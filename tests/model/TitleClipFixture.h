// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/INLEResource.h"
#include "model/clips/TitleClip.h"

#include <memory>

// A title clip of the current project made from `caption` (a library caption, or nullptr),
// placed on the title track at `position`.
std::shared_ptr<TitleClip> placeTitleClip(INLEResource* caption, int64_t position = 0);
