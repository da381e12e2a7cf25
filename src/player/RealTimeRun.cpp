// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/RealTimeRun.h"

#include "player/PlayClock.h"
#include "player/SoundOutput.h"
#include "player/SoundVoice.h"

#include <mlt++/Mlt.h>

#include <cstdlib>

namespace playback {

namespace {

// How long before a frame is due the reader takes it: its sound then reaches the voice before
// the device asks for it (two of its fills), and the render threads, which work ahead of the
// frames taken, keep a few pictures in hand.
constexpr std::chrono::milliseconds kLead{160};

}  // namespace

std::unique_ptr<Mlt::Consumer> RealTimeRun::makeConsumer(Mlt::Profile& profile)
{
    mlt_consumer bare = mlt_consumer_new(profile.get_profile());
    if (!bare)
        return nullptr;
    // mlt_consumer_start sets a consumer up only when it says it is stopped; and it calls
    // `stop` after it has woken the waits of its render threads and before it ends them, which
    // is where the run's threads end (one of them may wait inside mlt_consumer_rt_frame).
    bare->is_stopped = &RealTimeRun::stopped;
    bare->stop = &RealTimeRun::joinThreads;
    // MLT frees a consumer's own block only through its `close`, which a bare consumer lacks.
    bare->close = &RealTimeRun::closeBare;
    // The factory's consumers name their profile so; mlt_consumer_start reads the frame rate
    // and size from it.
    mlt_properties_set_data(MLT_CONSUMER_PROPERTIES(bare), "_profile", profile.get_profile(), 0, nullptr, nullptr);
    auto consumer = std::make_unique<Mlt::Consumer>(bare);
    mlt_consumer_close(bare);  // the wrapper holds a reference of its own
    return consumer;
}

RealTimeRun::RealTimeRun(Mlt::Consumer& consumer, std::optional<Sound> sound, ShowFunction show,
                         std::optional<PlayClock::Anchor> anchor)
    : _consumer(consumer), _sound(sound), _show(std::move(show))
{
    mlt_consumer bare = consumer.get_consumer();
    mlt_consumer_start(bare);
    _clock = std::make_shared<PlayClock>(consumer.get_double("fps"));
    if (anchor)
        _clock->startAt(*anchor);
    if (_sound)
        _voice = SoundOutput::instance().addVoice(_clock);
    bare->child = this;
    _reader = std::thread([this] { read(); });
    if (_show)
        _shower = std::thread([this] { showFrames(); });
}

RealTimeRun::~RealTimeRun()
{
    stop();
}

void RealTimeRun::stop()
{
    {
        std::lock_guard guard(_mutex);
        if (_stopped)
            return;
        _stopped = true;
        _stopping = true;
    }
    _wake.notify_all();
    mlt_consumer bare = _consumer.get_consumer();
    mlt_consumer_stop(bare);
    joinThreads(bare);
    bare->child = nullptr;
    for (mlt_frame frame : _frames)
        mlt_frame_close(frame);
    _frames.clear();
    if (_voice)
        SoundOutput::instance().removeVoice(_voice);
}

int RealTimeRun::stopped(mlt_consumer consumer)
{
    return consumer->child == nullptr;
}

void RealTimeRun::closeBare(mlt_consumer consumer)
{
    // mlt_consumer_close cleared `close` before calling it: closing again frees what the
    // consumer holds, and the block mlt_consumer_new allocated goes last.
    mlt_consumer_close(consumer);
    free(consumer);
}

int RealTimeRun::joinThreads(mlt_consumer consumer)
{
    if (auto* run = static_cast<RealTimeRun*>(consumer->child)) {
        for (std::thread* thread : {&run->_reader, &run->_shower}) {
            if (thread->joinable())
                thread->join();
        }
    }
    return 0;
}

bool RealTimeRun::waitUntil(std::chrono::steady_clock::time_point moment)
{
    std::unique_lock lock(_mutex);
    return !_wake.wait_until(lock, moment, [this] { return _stopping; });
}

void RealTimeRun::read()
{
    mlt_consumer bare = _consumer.get_consumer();
    std::optional<int64_t> next;
    while (!next || !_clock->started() || waitUntil(_clock->due(*next) - kLead)) {
        mlt_frame frame = mlt_consumer_rt_frame(bare);
        std::unique_lock lock(_mutex);
        if (_stopping || !frame) {
            if (frame)
                mlt_frame_close(frame);
            if (_stopping)
                return;
            continue;
        }
        lock.unlock();
        const int64_t position = mlt_frame_get_position(frame);
        if (!_clock->started())
            _clock->start(position);
        else if (const auto late = PlayClock::Clock::now() - _clock->due(position);
                 late.count() > 0 && !_clock->keepsTime())
            _clock->slip(late);
        if (mlt_properties_get_double(MLT_FRAME_PROPERTIES(frame), "_speed") == 0) {
            mlt_frame_close(frame);  // the producer's end
            return;
        }
        if (_voice)
            readSound(frame, position);
        if (_show) {
            lock.lock();
            _frames.push_back(frame);
            lock.unlock();
            _wake.notify_all();
        } else {
            mlt_frame_close(frame);
        }
        next = position + 1;
    }
}

void RealTimeRun::readSound(mlt_frame frame, int64_t position)
{
    mlt_audio_format format = mlt_audio_s16;
    int frequency = _sound->rate;
    int channels = _sound->channels;
    int samples = mlt_audio_calculate_frame_samples(float(_clock->framesPerSecond()), frequency, position);
    void* pcm = nullptr;
    if (mlt_frame_get_audio(frame, &pcm, &format, &frequency, &channels, &samples) == 0 && format == mlt_audio_s16)
        _voice->push(position, static_cast<const int16_t*>(pcm), samples, frequency, channels);
}

void RealTimeRun::showFrames()
{
    while (true) {
        mlt_frame frame = nullptr;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_frames.empty(); });
            if (_stopping)
                return;
            frame = _frames.front();
            _frames.pop_front();
        }
        const int64_t position = mlt_frame_get_position(frame);
        const bool due = waitUntil(_clock->due(position));
        bool replaced = false;
        {
            std::lock_guard guard(_mutex);
            replaced =
                !_frames.empty() && _clock->due(mlt_frame_get_position(_frames.front())) <= PlayClock::Clock::now();
        }
        if (due && !replaced) {
            Mlt::Frame shown(frame);
            _show(shown);
        }
        mlt_frame_close(frame);
        if (!due)
            return;
    }
}

}  // namespace playback
