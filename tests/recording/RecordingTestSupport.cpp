// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingTestSupport.h"

#include "model/core/GlobalData.h"
#include "recording/MediaRecord.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace recordingtest {

using recording::CaptureDevice;
using recording::CaptureMediaType;

// Builds generated capture devices, notes what the engine and the windows report, and reads
// finished movies back. The devices are lavfi graphs that a realtime or arealtime filter holds to
// the clock, so a take lasts as long as with hardware. recordFor() drives an engine and learns of
// its start and end from the DelegateSpy, which must already be that engine's delegate.
// readMovie() and soundOf() then open the resulting path, and beepStarts() turns decoded sound
// into times.
CaptureDevice camera(const QString& name)
{
    return CaptureDevice::lavfi(CaptureMediaType::Video, QStringLiteral("testsrc2=size=320x240:rate=25,realtime"),
                                name);
}

CaptureDevice microphone(const QString& name)
{
    return CaptureDevice::lavfi(CaptureMediaType::Sound,
                                QStringLiteral("sine=frequency=440:sample_rate=44100,arealtime"), name);
}

CaptureDevice camcorder(const QString& name)
{
    // The out0 and out1 labels make two streams of one input: the picture is stream 0 and the
    // sound stream 1.
    return CaptureDevice::lavfi(CaptureMediaType::Muxed,
                                QStringLiteral("testsrc2=size=320x180:rate=25,realtime[out0];"
                                               "sine=frequency=880:sample_rate=48000,arealtime[out1]"),
                                name);
}

CaptureDevice microphoneAt(int frequency, const QString& name)
{
    return CaptureDevice::lavfi(CaptureMediaType::Sound,
                                QStringLiteral("sine=frequency=%1:sample_rate=44100,arealtime").arg(frequency), name);
}

CaptureDevice endingCamera(double seconds)
{
    // At 25 pictures a second, 2 seconds give 50 pictures, and then the graph reports its end.
    return CaptureDevice::lavfi(CaptureMediaType::Video,
                                QStringLiteral("testsrc2=size=320x240:rate=25:duration=%1,realtime").arg(seconds),
                                QStringLiteral("Ending Camera"));
}

CaptureDevice busyCamera()
{
    // No filter has this name, so the device can be listed but its graph fails when it is opened.
    return CaptureDevice::lavfi(CaptureMediaType::Video, QStringLiteral("no_such_source_here"),
                                QStringLiteral("Busy Camera"));
}

void DelegateSpy::note()
{
    // Sticky: one report on another thread keeps the flag false for good. Without any report it
    // stays true.
    allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void DelegateSpy::recordingDevicesDidChanged()
{
    note();
    ++devicesChanged;
}

void DelegateSpy::startRecordingVideoToOutputFile(const QUrl& file)
{
    note();
    started.append(file.toLocalFile());
    startedAtMs = _clock.elapsed();
}

void DelegateSpy::recordingVideoProgress(double seconds)
{
    note();
    progress.push_back(seconds);
}

void DelegateSpy::finishRecordingVideoForError(const std::optional<recording::RecordingError>& error)
{
    note();
    finished.push_back(error);
    finishedAtMs = _clock.elapsed();
}

void HostSpy::startAudioRecordingToOutputFile(const QString& path, int64_t startClockUs)
{
    audioStarted.append(path);
    audioStartClocksUs.push_back(startClockUs);
    events().append(QStringLiteral("start ") + path);
}

void HostSpy::recordingAudioProgress(qint64 milliseconds, const QString&)
{
    // Kept out of events(), since the number of progress reports depends on timing and would blur
    // the order of starts and finishes.
    progress.push_back(milliseconds);
}

void HostSpy::finishRecordingAudioToOutputFile(const QString& path)
{
    audioFinished.append(path);
    events().append(QStringLiteral("audio ") + path);
}

void HostSpy::finishRecordingVideoToOutputFile(const QString& path)
{
    videoFinished.append(path);
    events().append(QStringLiteral("video ") + path);
}

Recorded recordFor(recording::MediaRecord& engine, DelegateSpy& spy, int milliseconds)
{
    // Counted before the start, so that a spy with earlier takes reacts only to reports of this
    // one.
    const qsizetype starts = spy.started.size();
    const size_t ends = spy.finished.size();
    QElapsedTimer recording;
    recording.start();
    engine.setRecording(true);
    // A failed start gives an end report without a start report, so the wait accepts either; the
    // check after it tells them apart.
    if (!testsupport::waitUntil([&] { return spy.started.size() > starts || spy.finished.size() > ends; }))
        return {};
    if (spy.started.size() == starts)
        return {};
    // The time runs from the request, not from the start report: with 2000 ms asked and 300 ms
    // spent starting, about 1700 ms remain.
    testsupport::waitUntil([&] { return recording.elapsed() >= milliseconds; }, milliseconds + 1000);
    engine.setRecording(false);
    const double seconds = recording.elapsed() / 1000.0;
    testsupport::waitUntil([&] { return spy.finished.size() > ends; }, 10000);
    // Returned even when the end report did not come within 10 s; spy.finished tells whether it
    // did.
    return {spy.started.last(), seconds};
}

std::vector<ReadStream> readMovie(const QString& path)
{
    std::vector<ReadStream> streams;
    AVFormatContext* context = nullptr;
    // On failure FFmpeg frees the context itself, so there is nothing to close here.
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return streams;
    if (avformat_find_stream_info(context, nullptr) >= 0) {
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            const AVStream* stream = context->streams[i];
            // The duration counts time base units: 96000 at 1/48000 is 2 seconds. An unknown
            // duration is negative in FFmpeg and becomes 0.
            streams.push_back({QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id)),
                               stream->duration > 0 ? stream->duration * av_q2d(stream->time_base) : 0.0});
        }
    }
    avformat_close_input(&context);
    return streams;
}

QStringList codecsOf(const std::vector<ReadStream>& streams)
{
    QStringList codecs;
    for (const ReadStream& stream : streams)
        codecs.append(stream.codec);
    return codecs;
}

std::vector<float> soundOf(const QString& path)
{
    std::vector<float> sound;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return sound;
    const AVCodec* codec = nullptr;
    const int stream = avformat_find_stream_info(context, nullptr) < 0
                           ? -1
                           : av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    // Without a sound stream the decoder stays null, the decoding is skipped and the result is
    // empty.
    AVCodecContext* decoder = stream < 0 ? nullptr : avcodec_alloc_context3(codec);
    if (decoder && avcodec_parameters_to_context(decoder, context->streams[stream]->codecpar) >= 0
        && avcodec_open2(decoder, codec, nullptr) >= 0) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        const auto receive = [&] {
            while (avcodec_receive_frame(decoder, frame) == 0) {
                const auto* first = reinterpret_cast<const float*>(frame->extended_data[0]);
                // In planar float each channel has its own plane, so plane 0 is the first channel.
                // Frames of another format add nothing.
                if (frame->format == AV_SAMPLE_FMT_FLTP)
                    sound.insert(sound.end(), first, first + frame->nb_samples);
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(context, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0)
                receive();
            av_packet_unref(packet);
        }
        // A null packet drains the decoder: the frames it still holds come out in the receive()
        // that follows.
        avcodec_send_packet(decoder, nullptr);
        receive();
        av_frame_free(&frame);
        av_packet_free(&packet);
        // A player stops at the movie's end: the encoder's padding after it is not heard.
        const AVStream* track = context->streams[stream];
        // The track's length in 48 kHz samples: 88200 units of 1/44100 become 96000. The minimum
        // keeps resize() from adding silence to shorter sound.
        if (track->duration > 0)
            sound.resize(std::min(sound.size(), size_t(av_rescale_q(track->duration, track->time_base, {1, 48000}))));
    }
    avcodec_free_context(&decoder);
    avformat_close_input(&context);
    return sound;
}

std::vector<double> beepStarts(const std::vector<float>& sound)
{
    constexpr float kLoud = 0.2f;
    // 0.1 s at 48 kHz, so the zero crossings within a tone do not split it. With loud samples at
    // 100, 4000 and 9000, the gaps are 3900 and 5000, which gives two beeps, the second at 0.1875
    // s.
    constexpr size_t kQuiet = 4800;
    std::vector<double> starts;
    size_t lastLoud = 0;
    bool heardAny = false;
    for (size_t i = 0; i < sound.size(); ++i) {
        if (std::abs(sound[i]) < kLoud)
            continue;
        // heardAny lets a beep within the first 4800 samples count, although lastLoud is still 0
        // then.
        if (!heardAny || i - lastLoud >= kQuiet)
            starts.push_back(double(i) / 48000);
        heardAny = true;
        lastLoud = i;
    }
    return starts;
}

QString recordingFolder(const QString& name)
{
    return MoviesProductFolder() + QLatin1Char('/') + name;
}

QStringList moviesIn(const QString& folder)
{
    // Sorted by name; a folder that does not exist gives an empty list.
    return QDir(folder).entryList({QStringLiteral("*.mov")}, QDir::Files, QDir::Name);
}

}  // namespace recordingtest
