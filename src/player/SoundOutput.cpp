// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/SoundOutput.h"

#include "player/PlayClock.h"
#include "player/SoundVoice.h"

#include <SDL.h>

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <cstring>

namespace playback {

namespace {

// The frames of one fill of the device: about 21 ms, the sound's delay behind the clock.
constexpr int kBufferFrames = 1024;

}  // namespace

SoundOutput& SoundOutput::instance()
{
    // Never destroyed: the device's thread may still run while the program's statics go.
    static auto* output = new SoundOutput;
    return *output;
}

void SoundOutput::open()
{
    std::lock_guard guard(_deviceMutex);
    if (_tried)
        return;
    _tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        qWarning().nospace() << "No sound device could be opened (" << SDL_GetError() << "); nothing is heard";
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SoundOutput::fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // Whatever the device takes, SDL converts this format to it.
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (_device == 0) {
        qWarning().nospace() << "No sound device could be opened (" << SDL_GetError() << "); nothing is heard";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _bufferTime = std::chrono::nanoseconds(std::chrono::seconds(got.samples)) / kRate;
    closeAtQuit();
    SDL_PauseAudioDevice(_device, 0);
}

std::shared_ptr<SoundVoice> SoundOutput::addVoice(std::shared_ptr<const PlayClock> clock)
{
    open();
    auto voice = std::make_shared<SoundVoice>(std::move(clock));
    std::lock_guard guard(_voicesMutex);
    _voices.push_back(voice);
    return voice;
}

void SoundOutput::removeVoice(const std::shared_ptr<SoundVoice>& voice)
{
    std::lock_guard guard(_voicesMutex);
    std::erase(_voices, voice);
}

void SoundOutput::fill(void* self, uint8_t* stream, int length)
{
    auto& output = *static_cast<SoundOutput*>(self);
    std::memset(stream, 0, size_t(length));
    // What is filled now is heard once the fill before it has played.
    const PlayClock::Clock::time_point heard = PlayClock::Clock::now() + output._bufferTime.load();
    const int frames = length / int(kChannels * sizeof(int16_t));
    std::lock_guard guard(output._voicesMutex);
    for (const std::shared_ptr<SoundVoice>& voice : output._voices)
        voice->mixInto(reinterpret_cast<int16_t*>(stream), frames, heard);
}

// The device's thread goes before the application does: it must not outlive what it calls.
void SoundOutput::closeAtQuit()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (_closesAtQuit || !application)
        return;
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, [this] { close(); });
    _closesAtQuit = true;
}

void SoundOutput::close()
{
    std::lock_guard guard(_deviceMutex);
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for its thread
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    _device = 0;
    _tried = false;
}

}  // namespace playback
