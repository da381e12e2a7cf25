// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

struct AVPacket;
struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace recording {

// A record stream of one sound server source (PulseAudio's protocol), read without blocking.
// The stream is opened so that the server never moves it to another source: when its source
// goes (unplugged, unloaded, replaced) or the server goes, the stream fails and reading it
// says why, instead of going on with what another device (the speakers' monitor) hears.
class PulseCaptureStream {
public:
    // What the stream delivers: interleaved 32-bit float samples, stereo.
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    // Connects to the server and opens the source named `source` (blocking until it records or
    // fails). Null when it cannot; `failure` then holds the server's reason.
    static std::unique_ptr<PulseCaptureStream> open(const QString& source, QString* failure);

    ~PulseCaptureStream();
    PulseCaptureStream(const PulseCaptureStream&) = delete;
    PulseCaptureStream& operator=(const PulseCaptureStream&) = delete;

    // Any one thread. The next piece of sound into `packet` (stream 0), stamped in microseconds
    // of the real-time clock with when its first sample was taken (no stamp while the server's
    // latency is not known yet): 0; AVERROR(EAGAIN) when nothing waits; AVERROR_EXTERNAL once
    // the stream has failed, failure() saying why.
    int read(AVPacket* packet);
    // Why the stream failed.
    QString failure() const;

private:
    PulseCaptureStream();
    // Under the lock: waits until `ready` or the connection fails; false when it failed.
    bool connect(const QString& source);
    bool isAlive() const;
    int readPiece(AVPacket* packet, const void* data, size_t bytes);

    pa_threaded_mainloop* _mainloop = nullptr;
    pa_context* _context = nullptr;
    pa_stream* _stream = nullptr;
};

}  // namespace recording
