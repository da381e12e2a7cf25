// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/FFmpegSupport.h"
#include "recording/CaptureDevice.h"
#include "recording/DeviceClock.h"
#include "recording/SoundClock.h"

#include <QSize>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace recording {

class CaptureInput;
class PulseCaptureStream;

// Receives what an open input captures, on the input's reading thread. Times are on the
// capture clock (DeviceClock::now, microseconds), shared by every input, so that the
// pictures of one device and the sound of another line up.
class CaptureInputSink {
public:
    virtual ~CaptureInputSink() = default;
    // A picture as the device delivered it and when it was taken.
    virtual void capturedPicture(const CaptureInput& input, const AVFrame& picture, int64_t clockUs) = 0;
    // Sound as 48 kHz stereo float planar samples, and when its first sample was taken.
    virtual void capturedSound(const CaptureInput& input, const AVFrame& sound, int64_t clockUs) = 0;
    // Sent once when the device stops delivering by itself (unplugged, the end of a file), with
    // FFmpeg's error code (AVERROR_EOF at an end); the input's endReason tells why in words.
    virtual void captureEnded(const CaptureInput& input, int error) = 0;
};

// One open capture device through libavformat and its decoders, read by a thread of its own
// between start() and stop(). A camera gives its pictures, a sound source its sound, a
// camcorder (muxed) both. A sound server's source is read through the server's own protocol
// (PulseCaptureStream), so that its stream ends with the source instead of being moved.
class CaptureInput {
public:
    // How a generated source's own time is followed (devices stamp with the system's clocks).
    using Timing = DeviceClock::Timing;

    // Opens the device (blocking; loads libavdevice the first time). Null when it cannot be
    // opened or has nothing to decode; the reason is logged and, with `failure`, told there.
    static std::unique_ptr<CaptureInput> open(const CaptureDevice& device, Timing timing = Timing::Live,
                                              QString* failure = nullptr);

    ~CaptureInput();
    CaptureInput(const CaptureInput&) = delete;
    CaptureInput& operator=(const CaptureInput&) = delete;

    // Starts the reading thread, which hands everything to `sink`.
    void start(CaptureInputSink* sink);
    // Stops the reading thread and waits for it; nothing reaches the sink afterwards.
    void stop();

    const CaptureDevice& device() const { return _device; }
    bool hasPictures() const { return _video != nullptr; }
    bool hasSound() const { return _audio != nullptr; }
    // The pictures' size and rate; empty and 0/1 without pictures.
    QSize pictureSize() const { return _pictureSize; }
    AVRational frameRate() const { return _frameRate; }
    // One line per stream read: its format, as a menu or an information panel shows it.
    QStringList formatSummaries() const;
    // Reading thread, after captureEnded: why the device stopped delivering (`error` as sent).
    QString endReason(int error) const;

private:
    struct Decoder;

    CaptureInput(const CaptureDevice& device, Timing timing);
    // The reason when the device cannot be opened.
    std::optional<QString> openDevice();
    std::optional<QString> openSoundServerSource();
    bool openDecoder(AVMediaType type, std::unique_ptr<Decoder>& decoder);
    // Opens `context` (its codec and parameters set) as the decoder of stream `index`.
    bool openDecoder(engine::FFmpegCodecContext context, int index, AVRational timeBase,
                     std::unique_ptr<Decoder>& decoder);
    int readPacket(AVPacket* packet);
    void run(CaptureInputSink* sink);
    void decode(Decoder& decoder, const AVPacket& packet, int64_t arrivalUs, CaptureInputSink* sink);
    void deliverSound(Decoder& decoder, std::optional<int64_t> clockUs, int64_t arrivalUs, CaptureInputSink* sink);

    const CaptureDevice _device;
    DeviceClock _clock;
    SoundClock _soundClock;
    engine::FFmpegInput _format;
    std::unique_ptr<PulseCaptureStream> _soundServer;
    std::unique_ptr<Decoder> _video;
    std::unique_ptr<Decoder> _audio;
    engine::FFmpegFrame _decoded;
    engine::FFmpegFrame _resampled;
    QSize _pictureSize;
    AVRational _frameRate = {0, 1};
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

}  // namespace recording
