// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/MovieFile.h"

#include "model/core/GlobalData.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
}

namespace recording {
namespace {

// The largest pictures a recording keeps (HD 720) and what H.264 makes of them.
constexpr int kMaxWidth = 1280;
constexpr int kMaxHeight = 720;
// Looked up by name, so a build of FFmpeg without it fails in addPictureStream() and no other
// H.264 encoder takes its place.
constexpr const char* kPictureEncoder = "libx264";
constexpr const char* kPictureSpeed = "veryfast";
// Passed as text for the encoder's crf option, where a lower number means better pictures and
// larger files.
constexpr const char* kPictureQuality = "20";
// The encoder's own notes (settings, statistics) stay out of the log; warnings come through.
constexpr const char* kPictureEncoderLog = "log=1";
// High-quality AAC.
constexpr int kSoundBitRate = 192'000;
// Silence is appended in pieces of this many samples.
constexpr int kSilenceChunk = 1024;

// Clears the lowest bit, as 4:2:0 pictures store colour at half the width and height: 853 becomes
// 852, and 1 becomes 0 and is raised to 2.
int evenSide(double side)
{
    return std::max(2, int(side) & ~1);
}

void logFailure(const QString& what, int code)
{
    WriteLog(QStringLiteral("Recording: %1 (%2)").arg(what, engine::ffmpegError(code)));
}

}  // namespace

QSize MovieFile::pictureSizeFor(const QSize& cameraSize)
{
    if (cameraSize.isEmpty())
        return QSize(kMaxWidth, kMaxHeight);
    // The tighter limit decides, and 1.0 prevents enlarging: 1024x768 gives min(1, 1.25, 0.9375),
    // so 960x720, while 640x480 stays as it is.
    const double scale =
        std::min({1.0, double(kMaxWidth) / cameraSize.width(), double(kMaxHeight) / cameraSize.height()});
    return QSize(evenSide(std::round(cameraSize.width() * scale)), evenSide(std::round(cameraSize.height() * scale)));
}

MovieFile::MovieFile() : _soundFrame(av_frame_alloc()), _packet(av_packet_alloc()) {}

// close() still encodes the samples left in the FIFO, so the FIFO is freed after it. After an
// earlier close() the call does nothing.
MovieFile::~MovieFile()
{
    close();
    av_audio_fifo_free(_fifo);
}

// The steps depend on each other: the streams must exist before the header is written, and the
// header needs the opened file. After a failure at any step, close() releases what was made.
std::optional<RecordingError::Code> MovieFile::open(const QString& path, const MovieFormat& format)
{
    // The prefix makes FFmpeg treat the rest as a file name, even when it has a colon that could
    // look like a protocol.
    const QByteArray url = "file:" + QFile::encodeName(path);
    if (const int made = avformat_alloc_output_context2(&_output, nullptr, "mov", url.constData()); made < 0) {
        logFailure(QStringLiteral("no QuickTime output"), made);
        return RecordingError::EncoderUnavailable;
    }
    if ((format.pictures && !addPictureStream(format)) || (format.sound && !addSoundStream()))
        return RecordingError::EncoderUnavailable;
    if (const int opened = avio_open(&_output->pb, url.constData(), AVIO_FLAG_WRITE); opened < 0) {
        logFailure(QStringLiteral("%1 cannot be written").arg(path), opened);
        return RecordingError::FolderNotWritable;
    }
    if (const int written = avformat_write_header(_output, nullptr); written < 0) {
        logFailure(QStringLiteral("the header of %1 cannot be written").arg(path), written);
        return RecordingError::WriteFailed;
    }
    // Tells close() that there are streams to flush and a trailer to write.
    _headerWritten = true;
    return std::nullopt;
}

bool MovieFile::addPictureStream(const MovieFormat& format)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(kPictureEncoder);
    _pictureCodec.reset(encoder ? avcodec_alloc_context3(encoder) : nullptr);
    if (!_pictureCodec) {
        WriteLog(QStringLiteral("Recording: no %1 encoder").arg(QLatin1String(kPictureEncoder)));
        return false;
    }
    _pictureSize = pictureSizeFor(format.pictureSize);
    AVCodecContext& codec = *_pictureCodec;
    codec.width = _pictureSize.width();
    codec.height = _pictureSize.height();
    codec.pix_fmt = AV_PIX_FMT_YUV420P;
    codec.sample_aspect_ratio = {1, 1};
    // One tick lasts one picture, so writePicture() can use the picture's number as its time.
    codec.time_base = av_inv_q(format.frameRate);
    codec.framerate = format.frameRate;
    // A key picture at least every two seconds, which keeps seeking quick: 60 pictures at 30 per
    // second, and never below 1.
    codec.gop_size = std::max(1, int(std::lround(2 * av_q2d(format.frameRate))));
    // QuickTime keeps the encoder's setup data in the file header and not in the stream, so the
    // encoder must provide it when it is opened.
    if (_output->oformat->flags & AVFMT_GLOBALHEADER)
        codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", kPictureSpeed, 0);
    av_dict_set(&options, "crf", kPictureQuality, 0);
    av_dict_set(&options, "x264-params", kPictureEncoderLog, 0);
    const int opened = avcodec_open2(&codec, encoder, &options);
    // avcodec_open2() leaves the options it did not use in the dictionary, so it is freed whether
    // opening succeeded or not.
    av_dict_free(&options);
    _pictureStream = opened < 0 ? nullptr : avformat_new_stream(_output, nullptr);
    if (!_pictureStream) {
        logFailure(QStringLiteral("the picture encoder cannot start"), opened);
        return false;
    }
    // Only a request: writing the header may choose another time base, which is why encode()
    // converts each packet's times.
    _pictureStream->time_base = codec.time_base;
    return avcodec_parameters_from_context(_pictureStream->codecpar, &codec) >= 0;
}

bool MovieFile::addSoundStream()
{
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    _soundCodec.reset(encoder ? avcodec_alloc_context3(encoder) : nullptr);
    if (!_soundCodec) {
        WriteLog(QStringLiteral("Recording: no AAC encoder"));
        return false;
    }
    AVCodecContext& codec = *_soundCodec;
    codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec.sample_rate = kSoundRate;
    av_channel_layout_from_mask(&codec.ch_layout, AV_CH_LAYOUT_STEREO);
    codec.bit_rate = kSoundBitRate;
    codec.time_base = {1, kSoundRate};
    if (_output->oformat->flags & AVFMT_GLOBALHEADER)
        codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(&codec, encoder, nullptr);
    _soundStream = opened < 0 ? nullptr : avformat_new_stream(_output, nullptr);
    if (!_soundStream) {
        logFailure(QStringLiteral("the sound encoder cannot start"), opened);
        return false;
    }
    _soundStream->time_base = codec.time_base;
    // Room for four encoder frames to begin with; the FIFO grows when a write needs more.
    _fifo = av_audio_fifo_alloc(codec.sample_fmt, codec.ch_layout.nb_channels, codec.frame_size * 4);
    _soundFrame->format = codec.sample_fmt;
    _soundFrame->sample_rate = codec.sample_rate;
    _soundFrame->nb_samples = codec.frame_size;
    av_channel_layout_copy(&_soundFrame->ch_layout, &codec.ch_layout);
    // One buffer of a full encoder frame is allocated here and used again for each piece of sound.
    return _fifo && av_frame_get_buffer(_soundFrame.get(), 0) >= 0
           && avcodec_parameters_from_context(_soundStream->codecpar, &codec) >= 0;
}

// The picture must already have the encoder's size and pixel format, as nothing is converted here.
// At 30 pictures per second, number 45 lies at 1.5 seconds.
bool MovieFile::writePicture(AVFrame& picture, int64_t number)
{
    if (!_pictureCodec || _failed)
        return false;
    picture.pts = number;
    return encode(*_pictureCodec, *_pictureStream, &picture);
}

bool MovieFile::appendSound(const AVFrame& sound, SampleSpan span)
{
    // Without a sound stream or samples there is nothing to do, which counts as success unless an
    // earlier failure stands.
    if (!_soundCodec || _failed || span.count <= 0)
        return !_failed;
    // The offset counts samples of planar float sound, one plane per channel, so it is turned into
    // bytes: 480 samples are 1920 bytes.
    void* planes[2] = {sound.extended_data[0] + span.offset * sizeof(float),
                       sound.extended_data[1] + span.offset * sizeof(float)};
    if (av_audio_fifo_write(_fifo, planes, span.count) < span.count)
        return false;
    _soundSamples += span.count;
    return encodeSound(false);
}

bool MovieFile::appendSilence(int64_t count)
{
    static const std::vector<float> silence(kSilenceChunk, 0.0f);
    // Both channels share the same zeros. The cast only satisfies the FIFO's signature; writing to
    // it reads from these planes.
    void* planes[2] = {const_cast<float*>(silence.data()), const_cast<float*>(silence.data())};
    while (_soundCodec && !_failed && count > 0) {
        // A count of 2500 is added as 1024, 1024 and 452, with full frames encoded in between so
        // the FIFO stays small.
        const int piece = int(std::min<int64_t>(count, kSilenceChunk));
        if (av_audio_fifo_write(_fifo, planes, piece) < piece)
            return false;
        _soundSamples += piece;
        count -= piece;
        if (!encodeSound(false))
            return false;
    }
    return !_failed;
}

// Takes whole encoder frames from the FIFO and leaves the rest for the next call. With frames of
// 1024, 2500 samples give two frames and 452 stay; `flush` sends those as a short frame, which the
// encoder accepts only as the last one.
bool MovieFile::encodeSound(bool flush)
{
    const int frameSize = _soundCodec->frame_size;
    while (av_audio_fifo_size(_fifo) >= frameSize || (flush && av_audio_fifo_size(_fifo) > 0)) {
        const int count = std::min(av_audio_fifo_size(_fifo), frameSize);
        // The encoder may still hold a reference to the buffer from the previous frame, and
        // overwriting it would change that sound.
        if (av_frame_make_writable(_soundFrame.get()) < 0)
            return false;
        _soundFrame->nb_samples = count;
        av_audio_fifo_read(_fifo, reinterpret_cast<void**>(_soundFrame->data), count);
        // Sound time counts samples, so the second frame of 1024 starts at 1024.
        _soundFrame->pts = _soundEncoded;
        _soundEncoded += count;
        if (!encode(*_soundCodec, *_soundStream, _soundFrame.get()))
            return false;
    }
    return true;
}

// Sends one frame, or null to flush the encoder, and writes the packets that are ready. A failure
// sets _failed, which makes later writes return at once.
bool MovieFile::encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame)
{
    if (const int sent = avcodec_send_frame(&codec, frame); sent < 0) {
        logFailure(QStringLiteral("a frame cannot be encoded"), sent);
        _failed = true;
        return false;
    }
    for (;;) {
        const int received = avcodec_receive_packet(&codec, _packet.get());
        // EAGAIN means the encoder wants another frame first, EOF that it is fully flushed;
        // neither is an error. One frame may yield no packet or several.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0) {
            _failed = true;
            return false;
        }
        if (_packet->duration <= 0 && codec.codec_type == AVMEDIA_TYPE_VIDEO)
            _packet->duration = 1;
        av_packet_rescale_ts(_packet.get(), codec.time_base, stream.time_base);
        _packet->stream_index = stream.index;
        // Takes over the packet's data and leaves the packet blank for the next round; it may hold
        // packets back to order sound and pictures by time.
        if (const int written = av_interleaved_write_frame(_output, _packet.get()); written < 0) {
            logFailure(QStringLiteral("writing failed"), written);
            _failed = true;
            return false;
        }
    }
}

// Flushes both encoders, writes the trailer and closes the file. True means that all of this
// worked and nothing failed before; a second call returns false.
bool MovieFile::close()
{
    if (!_output)
        return false;
    const bool wasFailed = _failed;
    _failed = false;  // what was written may still be made playable
    bool complete = _headerWritten;
    if (_headerWritten) {
        if (_soundCodec)
            complete = encodeSound(true) && encode(*_soundCodec, *_soundStream, nullptr) && complete;
        // `complete` stands last in the condition, so the pictures are flushed even when flushing
        // the sound failed.
        if (_pictureCodec)
            complete = encode(*_pictureCodec, *_pictureStream, nullptr) && complete;
        // The trailer writes the index that players need, so it is tried even after an earlier
        // error, and only once both encoders are empty.
        if (const int trailer = av_write_trailer(_output); trailer < 0) {
            logFailure(QStringLiteral("the movie cannot be completed"), trailer);
            complete = false;
        }
    }
    // Closing writes out buffered data, so a full disk may show only here. It comes before the
    // context is freed, which would not close the file.
    if (_output->pb && avio_closep(&_output->pb) < 0)
        complete = false;
    avformat_free_context(_output);
    _output = nullptr;
    return complete && !wasFailed;
}

}  // namespace recording
