// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/render/TimelineSnapshot.h"

#include <memory>

namespace Mlt {
class Producer;
class Profile;
}  // namespace Mlt

namespace render {

// The producer of a title clip: its titles drawn by our "editor_title" service over the
// clip's length, or nullptr when the clip has no titles (neither its own nor its caption's).
std::shared_ptr<Mlt::Producer> titleClipProducer(Mlt::Profile& profile, const ClipSnapshot& clip);

}  // namespace render
