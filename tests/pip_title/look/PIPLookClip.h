// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class PIPClip;

// A 4 s picture-in-picture clip of a made-up movie at the start of the first picture-in-picture
// track of the look program's timeline.
std::shared_ptr<PIPClip> placeLookPipClip();
