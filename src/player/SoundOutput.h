// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace playback {

class PlayClock;
class SoundVoice;

// The program's sound device (SDL's; SDL_AUDIODRIVER picks the driver), 48 kHz stereo, into
// which the voices of the runs that play are mixed. It is opened once, the first time it is
// asked for, and kept open, fed silence while nothing plays, until the application quits: a
// sound server takes a new stream's first samples and then may ask for no more for up to two
// seconds, and a device opened at each play would hold the sound (and anything waiting for it)
// that long. Without a device the voices are simply not heard.
class SoundOutput {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    static SoundOutput& instance();

    // Opens the device unless it is open or could not be opened; on the calling thread (a
    // sound server takes some tens of milliseconds).
    void open();
    // A voice heard by `clock` until removed; the device is opened first where it is not.
    std::shared_ptr<SoundVoice> addVoice(std::shared_ptr<const PlayClock> clock);
    void removeVoice(const std::shared_ptr<SoundVoice>& voice);
    // Closes the device (the application's quit does); the next open() or voice opens it
    // again, with the driver SDL_AUDIODRIVER names then.
    void close();

private:
    SoundOutput() = default;
    static void fill(void* self, uint8_t* stream, int length);
    void closeAtQuit();

    std::mutex _deviceMutex;  // opening and closing
    uint32_t _device = 0;
    bool _tried = false;
    bool _closesAtQuit = false;
    std::atomic<std::chrono::nanoseconds> _bufferTime{std::chrono::nanoseconds(0)};  // what one fill plays

    std::mutex _voicesMutex;  // held by the device's thread while it mixes
    std::vector<std::shared_ptr<SoundVoice>> _voices;
};

}  // namespace playback
