// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/CaptureInput.h"

#include "model/core/GlobalData.h"
#include "recording/DeviceLibrary.h"
#include "recording/PulseCaptureStream.h"

#include <chrono>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
}

namespace recording {
namespace {

// The pause before asking a device again that had nothing to read.
constexpr auto kIdleWait = std::chrono::milliseconds(5);
// What every input's sound becomes.
constexpr int kSoundRate = 48000;

// swr_free() wants the address of a pointer, which the by-value parameter provides; it sets that
// copy to null, not the owner's pointer.
struct ResamplerDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

// FFmpeg's interrupt callback: blocking calls give up once the input is being stopped.
int interrupted(void* stopping)
{
    return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

// Whether a stream's stated rate can be a picture rate, from 1 to 120 per second. 30000/1001
// passes as 29.97, while an unknown 0/0 fails before the division and a clock-like 90000/1 is too
// high.
bool isUsableRate(AVRational rate)
{
    return rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1 && av_q2d(rate) <= 120;
}

// Raw pictures are named by their pixel format, which tells more than the codec would. Either name
// can be missing in FFmpeg's tables, hence the "?" and the short name as substitutes.
QString codecName(const AVCodecContext& codec)
{
    if (codec.codec_id == AV_CODEC_ID_RAWVIDEO || codec.codec_id == AV_CODEC_ID_WRAPPED_AVFRAME) {
        const char* format = av_get_pix_fmt_name(codec.pix_fmt);
        return QStringLiteral("Uncompressed (%1)").arg(QString::fromLatin1(format ? format : "?"));
    }
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
    if (!descriptor)
        return QStringLiteral("Unknown");
    return QString::fromUtf8(descriptor->long_name ? descriptor->long_name : descriptor->name);
}

}  // namespace

// What it takes to decode one stream: the index its packets carry, the unit of their times and the
// codec. Only sound has a resampler; for pictures it stays null.
struct CaptureInput::Decoder {
    int streamIndex = -1;
    AVRational timeBase = {1, 1};
    engine::FFmpegCodecContext codec;
    std::unique_ptr<SwrContext, ResamplerDeleter> resampler;
};

// The constructor opens nothing, so this is the step that can fail. A reason from openDevice()
// means failure and no value means success; a half-opened input is released here on the way out.
std::unique_ptr<CaptureInput> CaptureInput::open(const CaptureDevice& device, Timing timing, QString* failure)
{
    std::unique_ptr<CaptureInput> input(new CaptureInput(device, timing));
    if (const std::optional<QString> reason = input->openDevice()) {
        WriteLog(
            QStringLiteral("The capture device \"%1\" cannot be opened: %2").arg(device.localizedDisplayName, *reason));
        if (failure)
            *failure = *reason;
        return nullptr;
    }
    return input;
}

CaptureInput::CaptureInput(const CaptureDevice& device, Timing timing)
    : _device(device), _clock(device.countsOwnTime(), timing), _decoded(av_frame_alloc()), _resampled(av_frame_alloc())
{
}

// The thread has to be joined before the members go, because run() uses the decoders, the frames
// and the open device.
CaptureInput::~CaptureInput()
{
    stop();
}

std::optional<QString> CaptureInput::openDevice()
{
    // Such a source is read through PulseCaptureStream and not through libavformat, so _format
    // stays empty and readPacket() chooses by _soundServer.
    if (_device.inputFormat == QLatin1String("pulse"))
        return openSoundServerSource();
    DeviceLibrary::instance();
    const AVInputFormat* format = av_find_input_format(_device.inputFormat.toUtf8().constData());
    AVFormatContext* context = format ? avformat_alloc_context() : nullptr;
    if (!context)
        return QStringLiteral("no input %1").arg(_device.inputFormat);
    // Together with the interrupt callback this keeps the reading thread stoppable: a device with
    // nothing to give can answer EAGAIN, and a call that blocks all the same is given up once
    // _stopping is set. Otherwise the join in stop() could wait on a silent device.
    context->flags |= AVFMT_FLAG_NONBLOCK;
    context->interrupt_callback = {interrupted, &_stopping};
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : _device.options)
        av_dict_set(&options, key.constData(), value.constData(), 0);
    const int opened = avformat_open_input(&context, _device.url.toUtf8().constData(), format, &options);
    // FFmpeg takes out the options it used and leaves the rest in the dictionary, so it is freed
    // after success and failure alike.
    av_dict_free(&options);
    if (opened < 0)
        return engine::ffmpegError(opened);  // avformat_open_input frees the context when it fails
    // Owned only from here on; an owner set earlier would free the context a second time after a
    // failed open.
    _format.reset(context);
    if (_device.providesVideo())
        openDecoder(AVMEDIA_TYPE_VIDEO, _video);
    if (_device.providesAudio())
        openDecoder(AVMEDIA_TYPE_AUDIO, _audio);
    // One usable stream is enough, so a camcorder whose sound cannot be decoded still delivers its
    // pictures. The decoders themselves tell what worked, which is why the results of
    // openDecoder() are not looked at.
    if (!_video && !_audio)
        return QStringLiteral("it delivers nothing that can be decoded");
    for (unsigned i = 0; i < _format->nb_streams; ++i) {
        const bool read = (_video && _video->streamIndex == int(i)) || (_audio && _audio->streamIndex == int(i));
        // Tells the demuxer to drop the packets of streams that have no decoder here.
        _format->streams[i]->discard = read ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    return std::nullopt;
}

std::optional<QString> CaptureInput::openSoundServerSource()
{
    QString failure;
    _soundServer = PulseCaptureStream::open(_device.url, &failure);
    if (!_soundServer)
        return failure;
    // The server's samples go through an ordinary PCM decoder, so they take the same way through
    // decode() and deliverSound() as the sound of other devices.
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_PCM_F32LE);
    engine::FFmpegCodecContext context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context)
        return QStringLiteral("it delivers nothing that can be decoded");
    context->sample_rate = PulseCaptureStream::kRate;
    av_channel_layout_default(&context->ch_layout, PulseCaptureStream::kChannels);
    // The stream's pieces are stamped in microseconds.
    if (!openDecoder(std::move(context), 0, AV_TIME_BASE_Q, _audio))
        return QStringLiteral("it delivers nothing that can be decoded");
    return std::nullopt;
}

// Opens FFmpeg's choice among the streams of this type. On failure `decoder` stays empty, and
// openDevice() goes by that.
bool CaptureInput::openDecoder(AVMediaType type, std::unique_ptr<Decoder>& decoder)
{
    const int index = av_find_best_stream(_format.get(), type, -1, -1, nullptr, 0);
    if (index < 0)
        return false;
    const AVStream* stream = _format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    engine::FFmpegCodecContext context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0
        || !openDecoder(std::move(context), index, stream->time_base, decoder))
        return false;
    if (type == AVMEDIA_TYPE_VIDEO) {
        _pictureSize = QSize(stream->codecpar->width, stream->codecpar->height);
        // The average rate comes first, then the stream's base rate, then 25. With an average of
        // 0/0 and a base rate of 30/1 the result is 30.
        _frameRate = isUsableRate(stream->avg_frame_rate) ? stream->avg_frame_rate
                     : isUsableRate(stream->r_frame_rate) ? stream->r_frame_rate
                                                          : AVRational{25, 1};
    }
    return true;
}

bool CaptureInput::openDecoder(engine::FFmpegCodecContext context, int index, AVRational timeBase,
                               std::unique_ptr<Decoder>& decoder)
{
    // Frame threads would hold pictures back until later packets arrive, and decode() would then
    // pair them with the arrival time of the wrong packet.
    context->thread_count = 1;
    if (const int opened = avcodec_open2(context.get(), context->codec, nullptr); opened < 0) {
        WriteLog(QStringLiteral("A stream of the capture device \"%1\" cannot be decoded: %2")
                     .arg(_device.localizedDisplayName, engine::ffmpegError(opened)));
        return false;
    }
    // Made only once the codec is open, so a Decoder that exists can be used.
    decoder = std::make_unique<Decoder>();
    decoder->streamIndex = index;
    decoder->timeBase = timeBase;
    // The type is read before the context is moved away below. The resampler is only allocated
    // here; swr_convert_frame() sets it up from the first frames it sees.
    if (context->codec_type == AVMEDIA_TYPE_AUDIO)
        decoder->resampler.reset(swr_alloc());
    decoder->codec = std::move(context);
    return true;
}

QStringList CaptureInput::formatSummaries() const
{
    QStringList lines;
    if (_video) {
        lines.append(QStringLiteral("%1, %2 x %3")
                         .arg(codecName(*_video->codec))
                         .arg(_pictureSize.width())
                         .arg(_pictureSize.height()));
    }
    if (_audio) {
        const AVCodecContext& codec = *_audio->codec;
        lines.append(QStringLiteral("%1, %2 channels, %3 Hz")
                         .arg(codecName(codec))
                         .arg(codec.ch_layout.nb_channels)
                         .arg(codec.sample_rate));
    }
    return lines;
}

// Starts the reading thread, which makes every call to the sink. A thread that ended by itself
// stays joinable, so a new start needs a stop() first.
void CaptureInput::start(CaptureInputSink* sink)
{
    if (_thread.joinable())
        return;
    // Reset before the thread exists; after an earlier stop() the loop would otherwise end at its
    // first check.
    _stopping = false;
    _thread = std::thread([this, sink] { run(sink); });
}

// Sets the flag first, so that the loop and a blocking call can end, and then waits. It must not
// be called from the sink's callbacks, which run on the very thread it joins.
void CaptureInput::stop()
{
    _stopping = true;
    if (_thread.joinable())
        _thread.join();
}

void CaptureInput::run(CaptureInputSink* sink)
{
    engine::FFmpegPacket packet(av_packet_alloc());
    while (!_stopping) {
        const int read = readPacket(packet.get());
        if (read == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(kIdleWait);
            continue;
        }
        // Any other error ends the thread. Once a stop was asked for, it is just the interrupted
        // read, so the sink hears nothing.
        if (read < 0) {
            if (!_stopping) {
                WriteLog(QStringLiteral("The capture device \"%1\" stopped delivering: %2")
                             .arg(_device.localizedDisplayName, endReason(read)));
                sink->captureEnded(*this, read);
            }
            return;
        }
        Decoder* decoder = _video && packet->stream_index == _video->streamIndex   ? _video.get()
                           : _audio && packet->stream_index == _audio->streamIndex ? _audio.get()
                                                                                   : nullptr;
        if (decoder) {
            // A piece of sound began its own length before it arrived; a picture is taken at once.
            const int64_t lengthUs =
                decoder == _audio.get() ? av_rescale_q(packet->duration, decoder->timeBase, AV_TIME_BASE_Q) : 0;
            // The arrival time is set back to where the piece began: 480 samples in units of
            // 1/48000 last 10000 microseconds, so sound that arrives at 1000000 counts as 990000.
            // An unknown length of 0 leaves the time as it is, and a negative one is taken as 0.
            decode(*decoder, *packet, DeviceClock::now() - std::max<int64_t>(lengthUs, 0), sink);
        }
        // One packet serves the whole loop, so its data is let go before the next read.
        av_packet_unref(packet.get());
    }
}

int CaptureInput::readPacket(AVPacket* packet)
{
    return _soundServer ? _soundServer->read(packet) : av_read_frame(_format.get(), packet);
}

QString CaptureInput::endReason(int error) const
{
    return _soundServer ? _soundServer->failure() : engine::ffmpegError(error);
}

void CaptureInput::decode(Decoder& decoder, const AVPacket& packet, int64_t arrivalUs, CaptureInputSink* sink)
{
    // A packet the codec refuses is left out and the recording goes on with the next.
    if (avcodec_send_packet(decoder.codec.get(), &packet) < 0)
        return;
    // A packet may give no frame, one or several. Taking them all makes room for the next packet;
    // all of them share its arrival time.
    while (avcodec_receive_frame(decoder.codec.get(), _decoded.get()) == 0) {
        const int64_t pts = _decoded->best_effort_timestamp;
        // A missing time is passed on as such, since rescaling would turn the marker into a
        // number. Otherwise the stream's units become microseconds: 180000 in units of 1/90000 is
        // 2000000.
        const int64_t deviceUs =
            pts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : av_rescale_q(pts, decoder.timeBase, AV_TIME_BASE_Q);
        // The clock may have no answer. A picture then takes its arrival time, while for sound
        // both values go on to _soundClock.
        const std::optional<int64_t> clockUs = _clock.captureTime(deviceUs, arrivalUs);
        if (&decoder == _video.get())
            sink->capturedPicture(*this, *_decoded, clockUs.value_or(arrivalUs));
        else
            deliverSound(decoder, clockUs, arrivalUs, sink);
        av_frame_unref(_decoded.get());
    }
}

// Converts the decoded piece to 48000 Hz planar float stereo, so the sink gets one sound format
// whatever the device delivers, and lets _soundClock give it its time.
void CaptureInput::deliverSound(Decoder& decoder, std::optional<int64_t> clockUs, int64_t arrivalUs,
                                CaptureInputSink* sink)
{
    AVFrame* in = _decoded.get();
    // Some devices state only a number of channels. The resampler needs to know their places, so 2
    // become left and right.
    if (in->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in->ch_layout, in->ch_layout.nb_channels);
    AVFrame* out = _resampled.get();
    // Clearing the frame drops its old buffer and all its settings. That is why the format is set
    // again each time, and swr_convert_frame() then allocates a buffer that fits.
    av_frame_unref(out);
    av_channel_layout_from_mask(&out->ch_layout, AV_CH_LAYOUT_STEREO);
    out->sample_rate = kSoundRate;
    out->format = AV_SAMPLE_FMT_FLTP;
    SwrContext* resampler = decoder.resampler.get();
    int converted = swr_convert_frame(resampler, out, in);
    if (converted == AVERROR_INPUT_CHANGED) {
        // The device changed its format: start the conversion again from the new one.
        swr_close(resampler);
        // A closed resampler is set up anew from the two frames, as at the first piece, so this
        // piece is not lost.
        converted = swr_convert_frame(resampler, out, in);
    }
    // The resampler may hold the first samples back and give none yet; there is nothing to time or
    // deliver then.
    if (converted < 0 || out->nb_samples <= 0)
        return;
    _soundClock.take(*out, clockUs, arrivalUs,
                     [&](const AVFrame& sound, int64_t soundUs) { sink->capturedSound(*this, sound, soundUs); });
}

}  // namespace recording
