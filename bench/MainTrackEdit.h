// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

class CommonClip;

namespace bench {

enum class MainTrackEdit { Insert, Move, Trim, Split, Delete };

// One edit of the main-track clip `clip` as the timeline makes it, one undo group: Insert puts
// `added` at its place, Move drags it `moveBy` milliseconds on, Trim takes a frame off its
// start, Split cuts it in the middle, Delete deletes it.
void editMainTrackClip(MainTrackEdit edit, const std::shared_ptr<CommonClip>& clip,
                       const std::shared_ptr<CommonClip>& added, int64_t moveBy);

}  // namespace bench
