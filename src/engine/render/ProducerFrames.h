// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace Mlt {
class Producer;
}

// Pictures and sound read from any MLT producer on the engine's frame grid (FrameTime.h):
// what a stream's graph, or an effect chain's graph over it, gives.
namespace render::ProducerFrames {

// The picture of the frame that holds `time` (milliseconds) at `size` (framePicture); a null
// picture before the start or past the end.
QImage pictureAt(Mlt::Producer& producer, int64_t time, QSize size);

// How sound is read: `rate` samples a second of `channels` channels each.
struct SoundFormat {
    int rate = 0;
    int channels = 0;
};

// Interleaved signed 16-bit samples of [start, start + length) milliseconds in `sound`'s
// format, cut to the producer's length. Frames that give no sound are silent.
std::vector<int16_t> samplesOf(Mlt::Producer& producer, int64_t start, int64_t length, SoundFormat sound);

}  // namespace render::ProducerFrames
