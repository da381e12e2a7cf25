// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/FFmpegSupport.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace recording {

// Dates one device's sound, piece by piece, on the capture clock. A piece the device stamped
// takes its stamp; an unstamped piece follows the one before it sample by sample. Pieces that
// come before the first stamp (a sound server may not know its latency yet) wait for it and are
// dated back from it by their length; a device that never stamps is dated by the arrivals,
// followed again whenever its sound strays more than half a second from them.
class SoundClock {
public:
    // How much unstamped sound waits for a first stamp before the arrivals date it.
    static constexpr int64_t kMaxWaitUs = 500'000;

    using Deliver = std::function<void(const AVFrame& sound, int64_t clockUs)>;

    // How long a piece of sound lasts, in microseconds.
    static int64_t lengthUs(const AVFrame& sound);

    // Dates `sound` (its stamp on the capture clock, if any; `arrivalUs`: when its first sample
    // was taken judging by its arrival) and hands what is dated now to `deliver`, in order.
    void take(const AVFrame& sound, std::optional<int64_t> stampUs, int64_t arrivalUs, const Deliver& deliver);

private:
    struct Waiting {
        engine::FFmpegFrame sound;
        int64_t arrivalUs = 0;
    };

    void deliverWaiting(int64_t firstUs, const Deliver& deliver);
    void handOn(const AVFrame& sound, int64_t clockUs, const Deliver& deliver);

    std::deque<Waiting> _waiting;
    int64_t _waitingUs = 0;
    // Where the sound handed on last ends.
    std::optional<int64_t> _nextUs;
    bool _stamped = false;
};

}  // namespace recording
