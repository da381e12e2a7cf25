// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/render/TimelineSnapshot.h"

#include <QByteArray>

#include <memory>

namespace Mlt {
class Producer;
class Profile;
}  // namespace Mlt

namespace render {

// What a title clip draws: its titles (its own, else its caption's) as the JSON that
// "editor_title" reads, or nothing when it has none.
QByteArray titlesOf(const ClipSnapshot& clip);

// The producer of a title clip: `titles` (titlesOf(clip)) drawn by our "editor_title" service
// over the clip's length, or nullptr when there are none.
std::shared_ptr<Mlt::Producer> titleClipProducer(Mlt::Profile& profile, const ClipSnapshot& clip,
                                                 const QByteArray& titles);

}  // namespace render
