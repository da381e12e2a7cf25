// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/ProducerFrames.h"

#include "engine/render/FramePicture.h"
#include "engine/render/FrameTime.h"

#include <mlt++/Mlt.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace render::ProducerFrames {
namespace {

// Reads pictures and sound from an MLT producer by time in milliseconds, moving it only when it is
// not already at the wanted frame. A picture request maps its time to one frame. A sound request
// gathers whole frames into one buffer, then trims it to the exact sample range.
constexpr double kFramesPerSecond = 1000.0 / kFrameMilliseconds;

// Moves to `index` unless the producer is there already (frames in a row need no seek).
std::unique_ptr<Mlt::Frame> frameAt(Mlt::Producer& producer, int64_t index)
{
    if (producer.position() != index)
        producer.seek(static_cast<int>(index));
    return std::unique_ptr<Mlt::Frame>(producer.get_frame());
}

}  // namespace

QImage pictureAt(Mlt::Producer& producer, int64_t time, QSize size)
{
    const int64_t index = frameAtTime(time);
    if (time < 0 || index >= producer.get_playtime())
        return QImage();
    const std::unique_ptr<Mlt::Frame> frame = frameAt(producer, index);
    return framePicture(frame.get(), size);
}

std::vector<int16_t> samplesOf(Mlt::Producer& producer, int64_t start, int64_t length, SoundFormat sound)
{
    const int rate = sound.rate;
    const int channels = sound.channels;
    start = std::max<int64_t>(0, start);
    const int64_t end = std::min(start + std::max<int64_t>(0, length), producer.get_playtime() * kFrameMilliseconds);
    if (end <= start || rate <= 0 || channels <= 0)
        return {};
    const int64_t first = frameAtTime(start);
    // The end is exclusive, so the last millisecond inside the range picks the last frame.
    const int64_t last = frameAtTime(end - 1);
    std::vector<int16_t> read;
    for (int64_t index = first; index <= last; ++index) {
        const int count = mlt_audio_calculate_frame_samples(kFramesPerSecond, rate, index);
        const std::size_t offset = read.size();
        // Zero-filled first, so a frame without usable sound stays silent and later frames keep
        // their place.
        read.resize(offset + static_cast<std::size_t>(count) * channels, 0);
        const std::unique_ptr<Mlt::Frame> frame = frameAt(producer, index);
        if (!frame)
            continue;
        mlt_audio_format format = mlt_audio_s16;
        int frequency = rate;
        int got = channels;
        int samples = count;
        // The call may change all four arguments to what the frame really gives, hence the checks
        // before copying.
        const auto* data = static_cast<const int16_t*>(frame->get_audio(format, frequency, got, samples));
        if (data && format == mlt_audio_s16 && got == channels)
            std::memcpy(read.data() + offset, data, sizeof(int16_t) * channels * std::min(count, samples));
    }
    const int64_t before = mlt_audio_calculate_samples_to_position(kFramesPerSecond, rate, first);
    // The buffer starts at a frame boundary. With 40 ms frames, 48000 Hz stereo and a start of 50
    // ms, it begins at sample 1920 and the range at 2400, so 480 * 2 = 960 values are skipped.
    const auto skip = static_cast<std::ptrdiff_t>((start * rate / 1000 - before) * channels);
    // Both ends are rounded down separately, so adjoining ranges meet without gap or overlap: at
    // 44100 Hz, ten 1 ms ranges add up to 441 samples, not 440.
    const auto count = static_cast<std::ptrdiff_t>(((end * rate / 1000) - (start * rate / 1000)) * channels);
    const auto from = read.begin() + std::clamp<std::ptrdiff_t>(skip, 0, std::ptrdiff_t(read.size()));
    return std::vector<int16_t>(from, from + std::clamp<std::ptrdiff_t>(count, 0, read.end() - from));
}

}  // namespace render::ProducerFrames
