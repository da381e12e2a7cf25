// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace Mlt {
class Producer;
class Tractor;
}  // namespace Mlt

namespace render {

// Set on the reader of a file whose seeks land on the key frame at or before the time asked
// (MediaFile::seeksExactly): readyTrackMedia decodes its picture from that key frame.
inline constexpr const char* kExactSeeks = "editor_exact_seeks";

// Readies the media files that the tracks of `tractor` play at `frame`, each on a thread of its
// own: a decoder is opened and decodes its picture there (unless a player's kept picture of
// that frame stands ready, see KeptPictures), a sound decoder is opened, a still's file is
// read. A picture of the tractor made right after finds them ready, where it would open and
// decode them one after another, a few tens of milliseconds each. A reader with kExactSeeks
// seeks to the key frame before its picture: MLT's reader of a file with B-frames seeks two
// seconds before the picture asked (when paused or playing at normal speed), against files
// whose seeks land late, and decodes 50-75 pictures where a key frame a second apart needs 25
// at most. Each decoder is read by one
// track alone at a time (ResourceServices), so the threads share none; the caller keeps every
// other reader of the tractor away meanwhile.
void readyTrackMedia(Mlt::Tractor& tractor, int64_t frame);

// True when a media file's reader that `first` plays at `firstFrame` is one that `second` plays
// at `secondFrame`: readying the one moves the decoder the other reads from.
bool sharesTrackMedia(Mlt::Producer& first, int64_t firstFrame, Mlt::Producer& second, int64_t secondFrame);

}  // namespace render
