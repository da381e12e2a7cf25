// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimedBeeps.h"

#include "PulseServer.h"
#include "recording/DeviceClock.h"

#include <QFile>

#include <chrono>
#include <cmath>
#include <numbers>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace recordingtest {
namespace {

// Plays the part of a microphone by writing 16-bit samples into a pipe at the pace a sound card
// would. The constructor opens the pipe, fixes the start time and starts the thread; run() then
// fills each piece from sample(), waits until its last sample is due and writes it. Every time is
// worked out from the start time and a sample number, so beepsBetween() can name the beeps' times
// without asking the thread.
constexpr int kRate = PulseServer::kRate;
// The first beep is taken this long after the sound starts.
constexpr int kFirstBeepSamples = kRate / 4;
// Room for a few pieces of any size in the pipe.
constexpr int kPipeBytes = 1 << 20;

// Multiplies before dividing to keep the fraction: 12000 samples at 48 kHz are 250000 µs.
int64_t samplesToUs(int64_t samples)
{
    return samples * 1'000'000 / kRate;
}

}  // namespace

TimedBeeps::TimedBeeps(const QString& pipe, int pieceMs, int periodMs)
    : _pieceSamples(kRate * pieceMs / 1000), _periodSamples(kRate * periodMs / 1000)
{
    // With O_NONBLOCK, opening a pipe that nobody reads fails at once instead of waiting; _fd then
    // stays negative and no thread starts.
    _fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (_fd < 0)
        return;
    ::fcntl(_fd, F_SETPIPE_SZ, kPipeBytes);
    // Set before the thread starts, since run() reads it without a lock.
    _startUs = recording::DeviceClock::now();
    _thread = std::thread([this] { run(); });
}

TimedBeeps::~TimedBeeps()
{
    // The thread must have ended before the pipe is closed, or run() could write to a closed
    // descriptor.
    _stopping = true;
    if (_thread.joinable())
        _thread.join();
    if (_fd >= 0)
        ::close(_fd);
}

std::vector<int64_t> TimedBeeps::beepsBetween(int64_t fromUs, int64_t toUs) const
{
    std::vector<int64_t> beeps;
    for (int64_t number = kFirstBeepSamples;; number += _periodSamples) {
        const int64_t taken = _startUs + samplesToUs(number);
        if (taken >= toUs)
            return beeps;
        if (taken >= fromUs)
            beeps.push_back(taken);
    }
}

int16_t TimedBeeps::sample(int64_t number) const
{
    // Before the first beep the remainder is zero or negative, so the test on number is needed
    // too. A 30 ms beep covers remainders 0 to 1439.
    const int64_t sinceBeep = (number - kFirstBeepSamples) % _periodSamples;
    if (number < kFirstBeepSamples || sinceBeep >= kRate * kBeepMs / 1000)
        return 0;
    const double phase = 2 * std::numbers::pi * 1000.0 * double(sinceBeep) / kRate;
    return int16_t(std::lround(kLevel * 32767 * std::sin(phase)));
}

void TimedBeeps::run()
{
    // Handed over on time, as a sound card's interrupts are, however busy the machine: a real-time
    // priority where the test may take one.
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
    std::vector<int16_t> piece(static_cast<size_t>(_pieceSamples));
    // Counts samples rather than reading the clock, so one late piece does not shift those after
    // it.
    for (int64_t first = 0; !_stopping; first += _pieceSamples) {
        for (int i = 0; i < _pieceSamples; ++i)
            piece[size_t(i)] = sample(first + i);
        const int64_t taken = _startUs + samplesToUs(first + _pieceSamples);
        if (const int64_t wait = taken - recording::DeviceClock::now(); wait > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
        // Only this thread stores the maximum, so reading and then storing it loses no update.
        _latestWriteUs = std::max<int64_t>(_latestWriteUs, recording::DeviceClock::now() - taken);
        const auto bytes = ssize_t(piece.size() * sizeof(int16_t));
        if (::write(_fd, piece.data(), size_t(bytes)) != bytes)
            ++_dropped;
    }
}

}  // namespace recordingtest
