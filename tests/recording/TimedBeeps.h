// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace recordingtest {

// A microphone's sound written into its pipe (PulseServer) as a sound card delivers it: 48 kHz
// mono 16-bit samples taken on the capture clock from the moment this is made, handed over in
// pieces of `pieceMs`, each written once its last sample has been taken, with a beep (1 kHz,
// kBeepMs) every `periodMs`. Writes from its own thread until it goes; a piece the pipe cannot
// take is dropped.
class TimedBeeps {
public:
    static constexpr int kBeepMs = 30;
    static constexpr double kLevel = 0.5;

    TimedBeeps(const QString& pipe, int pieceMs, int periodMs);
    ~TimedBeeps();
    TimedBeeps(const TimedBeeps&) = delete;
    TimedBeeps& operator=(const TimedBeeps&) = delete;

    bool isWriting() const { return _fd >= 0; }
    // When the beeps that begin in [fromUs, toUs) are taken (capture clock).
    std::vector<int64_t> beepsBetween(int64_t fromUs, int64_t toUs) const;
    int64_t piecesDropped() const { return _dropped; }
    // The latest a piece was written after its last sample was taken.
    int64_t latestWriteUs() const { return _latestWriteUs; }

private:
    void run();
    int16_t sample(int64_t number) const;

    const int _pieceSamples;
    const int _periodSamples;
    int _fd = -1;
    int64_t _startUs = 0;
    std::atomic<int64_t> _dropped = 0;
    std::atomic<int64_t> _latestWriteUs = 0;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

}  // namespace recordingtest
