// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/PulseCaptureStream.h"

#include "model/core/GlobalData.h"

#include <QCoreApplication>
#include <QLibrary>

#include <cstring>
#include <memory>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
#include <libavutil/time.h>
}

namespace recording {
namespace {

// The sound server's client library functions used, loaded with the first stream (as the other
// capture libraries are) rather than with the program.
// clang-format off
#define EDITOR_PULSE_FUNCTIONS(F) \
    F(pa_threaded_mainloop_new) \
    F(pa_threaded_mainloop_free) \
    F(pa_threaded_mainloop_start) \
    F(pa_threaded_mainloop_stop) \
    F(pa_threaded_mainloop_lock) \
    F(pa_threaded_mainloop_unlock) \
    F(pa_threaded_mainloop_wait) \
    F(pa_threaded_mainloop_signal) \
    F(pa_threaded_mainloop_get_api) \
    F(pa_context_new) \
    F(pa_context_set_state_callback) \
    F(pa_context_connect) \
    F(pa_context_get_state) \
    F(pa_context_disconnect) \
    F(pa_context_unref) \
    F(pa_context_errno) \
    F(pa_stream_new) \
    F(pa_stream_set_state_callback) \
    F(pa_stream_connect_record) \
    F(pa_stream_get_state) \
    F(pa_stream_peek) \
    F(pa_stream_drop) \
    F(pa_stream_get_latency) \
    F(pa_stream_disconnect) \
    F(pa_stream_unref) \
    F(pa_strerror)
// clang-format on

struct Pulse {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is the member's name
#define EDITOR_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    // One pointer for each function in the list, typed from the library's own headers, so a
    // function added to the list is both declared and loaded.
    EDITOR_PULSE_FUNCTIONS(EDITOR_PULSE_POINTER)
#undef EDITOR_PULSE_POINTER
};

// The library, or null when it cannot be loaded (the reason is logged once).
const Pulse* pulse()
{
    // Initialised once, even when several threads get here together. A failure is kept as well:
    // later calls return null without another try.
    static const std::unique_ptr<Pulse> loaded = [] {
        // The QLibrary object may go out of scope, as its destructor does not unload the library
        // and the pointers stay valid.
        QLibrary file(QStringLiteral("pulse"), 0);
        auto functions = std::make_unique<Pulse>();
        bool complete = true;
#define EDITOR_PULSE_RESOLVE(name)                                                                                     \
    functions->name = reinterpret_cast<decltype(&::name)>(file.resolve(#name));                                        \
    complete = complete && functions->name;
        // One missing function rejects the whole table, so callers check only pulse() and not each
        // pointer.
        EDITOR_PULSE_FUNCTIONS(EDITOR_PULSE_RESOLVE)
#undef EDITOR_PULSE_RESOLVE
        if (!complete) {
            WriteLog(QStringLiteral("No sound server source can be recorded: %1").arg(file.errorString()));
            return std::unique_ptr<Pulse>();
        }
        return functions;
    }();
    return loaded.get();
}

// How much sound the server gathers before handing it over.
constexpr pa_usec_t kPieceUs = 10'000;
// Bytes of one sample across all channels, the unit in which pieces are sized and counted.
constexpr int kSampleBytes = int(sizeof(float)) * PulseCaptureStream::kChannels;

// Runs on the loop's thread and wakes connect(), which reads the new state itself. The 0 means
// that the signal does not wait for the woken thread.
void wakeOnContext(pa_context*, void* mainloop)
{
    pulse()->pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(mainloop), 0);
}

void wakeOnStream(pa_stream*, void* mainloop)
{
    pulse()->pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(mainloop), 0);
}

}  // namespace

std::unique_ptr<PulseCaptureStream> PulseCaptureStream::open(const QString& source, QString* failure)
{
    if (!pulse()) {
        *failure = QStringLiteral("the sound server's client library cannot be loaded");
        return nullptr;
    }
    std::unique_ptr<PulseCaptureStream> stream(new PulseCaptureStream());
    // The constructor cannot return an error; a null context is its sign that a step failed.
    if (!stream->_context) {
        *failure = QStringLiteral("the sound server's client cannot start");
        return nullptr;
    }
    // The loop's thread is already running, so every call on the context or stream needs this
    // lock.
    pulse()->pa_threaded_mainloop_lock(stream->_mainloop);
    const bool connected = stream->connect(source);
    // Released before a failed stream is destroyed, because the loop must not be stopped by a
    // thread that holds its lock.
    pulse()->pa_threaded_mainloop_unlock(stream->_mainloop);
    if (!connected) {
        *failure = stream->failure();
        return nullptr;
    }
    return stream;
}

PulseCaptureStream::PulseCaptureStream()
{
    // Relies on open() having found the library, as the pointer is not checked here.
    const Pulse& api = *pulse();
    _mainloop = api.pa_threaded_mainloop_new();
    if (!_mainloop)
        return;
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    _context = api.pa_context_new(api.pa_threaded_mainloop_get_api(_mainloop), name.constData());
    if (!_context)
        return;
    // Set before the loop starts, so no thread can be using the context yet and no lock is needed.
    api.pa_context_set_state_callback(_context, wakeOnContext, _mainloop);
    if (api.pa_threaded_mainloop_start(_mainloop) < 0) {
        // Dropping the context makes open() report the failure. The loop itself is left to the
        // destructor.
        api.pa_context_unref(_context);
        _context = nullptr;
    }
}

// Copes with a stream that was set up only in part. Stream, context and loop go in that order,
// since each depends on the next.
PulseCaptureStream::~PulseCaptureStream()
{
    if (!_mainloop)
        return;
    const Pulse& api = *pulse();
    // Once the loop's thread has stopped no callback runs: the rest needs no lock.
    api.pa_threaded_mainloop_stop(_mainloop);
    if (_stream) {
        api.pa_stream_disconnect(_stream);
        api.pa_stream_unref(_stream);
    }
    if (_context) {
        api.pa_context_disconnect(_context);
        api.pa_context_unref(_context);
    }
    api.pa_threaded_mainloop_free(_mainloop);
}

// Call with the loop's lock held: the waits below release it while they sleep, so that the loop's
// thread can work, and take it again before they return.
bool PulseCaptureStream::connect(const QString& source)
{
    const Pulse& api = *pulse();
    // The null server name means the default one, and the flag keeps the library from launching a
    // server when none is running.
    if (api.pa_context_connect(_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    // A wake only says that something changed, so the state is read anew each time. The context
    // passes through several states before it is ready.
    for (pa_context_state_t state; (state = api.pa_context_get_state(_context)) != PA_CONTEXT_READY;) {
        // A failed or ended connection will not become ready, and waiting on would block for good.
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        api.pa_threaded_mainloop_wait(_mainloop);
    }
    const pa_sample_spec spec = {PA_SAMPLE_FLOAT32LE, kRate, kChannels};
    _stream = api.pa_stream_new(_context, "Recording", &spec, nullptr);
    if (!_stream)
        return false;
    api.pa_stream_set_state_callback(_stream, wakeOnStream, _mainloop);
    pa_buffer_attr buffer;
    // All bits set is the value -1 in each field, which the server reads as a request for its
    // default.
    std::memset(&buffer, 0xff, sizeof buffer);  // the server's choice for all but the piece size
    // The size is in bytes: at 48 kHz in stereo, 10 ms would be 480 samples of 8 bytes, 3,840 in
    // all.
    buffer.fragsize = uint32_t(av_rescale(kPieceUs, kRate, 1'000'000) * kSampleBytes);
    // Never moved: sound from whatever the server would move the stream to is not this device's.
    const auto flags = pa_stream_flags_t(PA_STREAM_DONT_MOVE | PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING
                                         | PA_STREAM_AUTO_TIMING_UPDATE);
    // The two timing flags keep the latency up to date and interpolated between the server's
    // updates, which readPiece() needs to date each piece.
    if (api.pa_stream_connect_record(_stream, source.toUtf8().constData(), &buffer, flags) < 0)
        return false;
    for (pa_stream_state_t state; (state = api.pa_stream_get_state(_stream)) != PA_STREAM_READY;) {
        if (!PA_STREAM_IS_GOOD(state))
            return false;
        api.pa_threaded_mainloop_wait(_mainloop);
    }
    return true;
}

// Call with the lock held and after connect() has succeeded, since both pointers are used
// unchecked.
bool PulseCaptureStream::isAlive() const
{
    const Pulse& api = *pulse();
    return api.pa_context_get_state(_context) == PA_CONTEXT_READY
           && api.pa_stream_get_state(_stream) == PA_STREAM_READY;
}

// Never waits for sound: EAGAIN means there is none to hand over now, AVERROR_EXTERNAL that the
// connection or stream is lost.
int PulseCaptureStream::read(AVPacket* packet)
{
    const Pulse& api = *pulse();
    api.pa_threaded_mainloop_lock(_mainloop);
    int result = AVERROR(EAGAIN);
    const void* data = nullptr;
    size_t bytes = 0;
    if (!isAlive() || api.pa_stream_peek(_stream, &data, &bytes) < 0) {
        result = AVERROR_EXTERNAL;
    } else if (bytes > 0) {
        // A hole (no data) is left out, as a device's gap.
        if (data)
            result = readPiece(packet, data, bytes);
        // Needed for a hole too, or the next peek would return it again. With nothing to read
        // there is no piece, and a drop would be an error.
        api.pa_stream_drop(_stream);
    }
    api.pa_threaded_mainloop_unlock(_mainloop);
    return result;
}

int PulseCaptureStream::readPiece(AVPacket* packet, const void* data, size_t bytes)
{
    const int64_t now = av_gettime();
    // The packet gets a buffer of its own, as the server's memory is valid only until the drop.
    if (av_new_packet(packet, int(bytes)) < 0)
        return AVERROR(ENOMEM);
    std::memcpy(packet->data, data, bytes);
    packet->stream_index = 0;
    // Times are in microseconds: 480 samples at 48 kHz would last 10,000.
    packet->duration = av_rescale(int64_t(bytes / kSampleBytes), 1'000'000, kRate);
    // The latency counts what waits unread, the piece read included: how long ago its first
    // sample was taken.
    pa_usec_t latency = 0;
    int negative = 0;
    // With a latency of 15,000 us the piece is dated 15,000 us before now; a negative latency puts
    // it after now. If the latency is not known yet, the packet keeps the unset times
    // av_new_packet() gave it.
    if (pulse()->pa_stream_get_latency(_stream, &latency, &negative) == 0)
        packet->pts = packet->dts = negative ? now + int64_t(latency) : now - int64_t(latency);
    return 0;
}

QString PulseCaptureStream::failure() const
{
    if (!_context)
        return QStringLiteral("the sound server's client cannot start");
    const Pulse& api = *pulse();
    // Takes the lock itself, so open() calls this after its own unlock.
    api.pa_threaded_mainloop_lock(_mainloop);
    const int error = api.pa_context_errno(_context);
    api.pa_threaded_mainloop_unlock(_mainloop);
    return QString::fromUtf8(api.pa_strerror(error));
}

}  // namespace recording
