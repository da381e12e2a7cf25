// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/MediaFile.h"

#include "engine/com/ComTypes.h"
#include "engine/media/DvdScrambling.h"
#include "engine/media/DvdTitleSets.h"
#include "engine/program/EngineLimits.h"
#include "engine/media/FFmpegSupport.h"
#include "engine/media/FourCC.h"
#include "engine/interfaces/INLEResource.h"

#include <QFileInfo>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

// How long a still picture lasts on the timeline.
constexpr double kStillSeconds = 5.0;
// The frame a video's thumbnail shows: a tenth in, at most this far.
constexpr double kThumbnailSeconds = 1.0;
// Packets read before a thumbnail gives up on a file that never yields a frame.
constexpr int kMaxThumbnailPackets = 4000;
// Packets looked at for encryption marks: enough to meet every track of a movie.
constexpr int kEncryptionProbePackets = 64;
// Seconds that a DVD title's time in its information file may differ from its pictures'.
constexpr double kTitleTimeTolerance = 1.0;
// How far a program stream's muxer lets its last sound frames run on past its last picture;
// sound that runs on further is the file's own and is kept.
constexpr double kSoundTail = 0.5;

// The demuxer of MP4, M4V, MOV and their kin, whose tracks may be encrypted.
bool isMovieFormat(const char* name)
{
    // The name is a list such as "mov,mp4,m4a,3gp,3g2,mj2". Splitting it makes "mov" match as a
    // whole entry, not as part of another name.
    return QByteArray(name).split(',').contains("mov");
}

// Demuxers of single pictures.
bool isStillFormat(const char* name)
{
    const QByteArray format(name);
    return format == "image2" || format.endsWith("_pipe");
}

// Turns a count or rate into an int32_t without overflow: NaN and infinities give 0, negative
// values give 0, larger values stop at 2147483647 and fractions are dropped. The clamp must come
// before the cast, as casting a double that is out of range is undefined.
int32_t clampToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// avcodec_free_context wants the address of a pointer, which it sets to null; here that is only
// the deleter's own copy.
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

// Returns an empty pointer when there is no decoder, the parameters do not fit or opening fails,
// so callers test only the result.
CodecContext openDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    // avcodec_alloc_context3 accepts a null codec and would return a usable-looking context, so a
    // missing decoder has to be turned into null here.
    CodecContext context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
        return {};
    // Frame threading would hold back the first picture until several more packets had been sent.
    context->thread_count = 1;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return {};
    return context;
}

// Sends `packet` (null: the end) and keeps the newest decoded frame in `frame`.
void decode(AVCodecContext* decoder, const AVPacket* packet, Frame& frame)
{
    // A packet the decoder rejects leaves `frame` as it was, so one damaged packet does not lose
    // an earlier picture.
    if (avcodec_send_packet(decoder, packet) < 0)
        return;
    Frame received(av_frame_alloc());
    // Runs until the decoder wants more input or has ended. Emptying it each time means the next
    // send is not turned away for want of room. A frame that was moved out needs a fresh one for
    // the next round.
    while (received && avcodec_receive_frame(decoder, received.get()) == 0) {
        frame = std::move(received);
        received.reset(av_frame_alloc());
    }
}

// The side data of `type` that `stream` carries as a whole, or null.
const uint8_t* streamSideData(const AVStream& stream, AVPacketSideDataType type)
{
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(60, 29, 100)
    const AVPacketSideData* side =
        av_packet_side_data_get(stream.codecpar->coded_side_data, stream.codecpar->nb_coded_side_data, type);
    return side ? side->data : nullptr;
#else
    return av_stream_get_side_data(&stream, type, nullptr);
#endif
}

// The rotation in degrees (a multiple of 90, clockwise) the file asks the picture be shown at.
int displayRotation(const AVStream& stream)
{
    const uint8_t* matrix = streamSideData(stream, AV_PKT_DATA_DISPLAYMATRIX);
    if (!matrix)
        return 0;
    // FFmpeg gives the angle counterclockwise, hence the minus sign. A matrix that cannot be
    // inverted gives NaN, which counts as no rotation.
    const double degrees = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(degrees))
        return 0;
    // Rounds to the nearest quarter turn and brings it into 0 to 3, as % keeps the sign in C++:
    // -90 degrees gives -1, then 3, then 270.
    return ((static_cast<int>(std::lround(degrees / 90.0)) % 4 + 4) % 4) * 90;
}

// `frame` as 32-bit pixels fitting `box` (its display shape kept), turned by `rotation`.
QImage toImage(const AVFrame& frame, AVRational sampleAspect, int rotation, QSize box)
{
    if (frame.width <= 0 || frame.height <= 0)
        return {};
    // The picture is turned after scaling, so for a quarter turn it must fit the box lying on its
    // side: a 160x90 box becomes 90x160 here.
    if (rotation % 180 != 0)
        box.transpose();
    // An unknown sample aspect counts as square pixels. Otherwise the width is stretched to its
    // display size: 720x576 at 16:15 is shown 768 wide.
    const double aspect = sampleAspect.num > 0 && sampleAspect.den > 0 ? av_q2d(sampleAspect) : 1.0;
    const double width = frame.width * aspect;
    // The smaller ratio makes both sides fit. For 768x576 in a 320x180 box that is min(0.417,
    // 0.3125), giving 240x180. Small pictures are enlarged in the same way.
    const double scale = std::min(box.width() / width, box.height() / static_cast<double>(frame.height));
    // A very long, thin picture could round to 0 pixels on one side, so each side gets at least 1.
    const int outWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int outHeight = std::max(1, static_cast<int>(std::lround(frame.height * scale)));
    SwsContext* scaler = sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), outWidth,
                                        outHeight, AV_PIX_FMT_BGRA, SWS_AREA, nullptr, nullptr, nullptr);
    if (!scaler)
        return {};
    // Format_ARGB32 lies in memory as B, G, R, A on little-endian machines, which is the
    // AV_PIX_FMT_BGRA order the scaler writes.
    QImage image(outWidth, outHeight, QImage::Format_ARGB32);
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    const int rows = sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    sws_freeContext(scaler);
    if (rows <= 0)
        return {};
    return rotation == 0 ? image : image.transformed(QTransform().rotate(rotation));
}

}  // namespace

// Takes ownership of the opened `context`; the destructor closes it.
MediaFile::MediaFile(AVFormatContext* context, const QString& path) : _context(context), _path(path) {}

MediaFile::~MediaFile()
{
    avformat_close_input(&_context);
}

// Checks the path first, then opens the input, reads its stream information and describes it. A
// failure returns null with a code and a reason; success sets only `result` and leaves `error`
// untouched. Both pointers may be null.
std::unique_ptr<MediaFile> MediaFile::open(const QString& path, int32_t* result, QString* error)
{
    const auto refuse = [&](int32_t code, const QString& why) {
        if (result)
            *result = code;
        if (error)
            *error = why;
        return nullptr;
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return refuse(NLE_FILE_ERROR, QStringLiteral("the file does not exist"));
    if (!info.isFile())
        return refuse(NLE_FILE_ERROR, QStringLiteral("it is not a file"));
    if (!info.isReadable())
        return refuse(NLE_FILE_ERROR, QStringLiteral("the file cannot be read"));
    if (info.size() == 0)
        return refuse(NLE_FILE_ERROR, QStringLiteral("the file is empty"));

    const QByteArray url = inputUrl(info.absoluteFilePath());
    if (url.isEmpty())
        return refuse(NLE_FILE_ERROR,
                      QStringLiteral("its title set cannot be read whole: the path of its folder holds a '|'"));
    AVDictionary* options = nullptr;
    setLocalFileOptions(&options);
    // The file itself, even when its name looks like a numbered sequence ("clip%d.png").
    av_dict_set(&options, "pattern_type", "none", 0);
    AVFormatContext* context = nullptr;
    const int opened = avformat_open_input(&context, url.constData(), nullptr, &options);
    // Frees the options FFmpeg did not use, whether or not opening succeeded. When it fails,
    // avformat_open_input has freed the context itself, so nothing is left to close.
    av_dict_free(&options);
    if (opened < 0)
        return refuse(NLE_FORMAT_ERROR, QStringLiteral("not a media file (%1)").arg(ffmpegError(opened)));
    // From here on the object owns the context, so the later refusals close the input simply by
    // returning.
    std::unique_ptr<MediaFile> file(new MediaFile(context, info.absoluteFilePath()));
    if (const int found = avformat_find_stream_info(context, nullptr); found < 0)
        return refuse(NLE_FORMAT_ERROR, QStringLiteral("its streams cannot be read (%1)").arg(ffmpegError(found)));
    if (!file->describe())
        return refuse(NLE_FORMAT_ERROR, QStringLiteral("it holds no picture or sound this editor can decode"));
    if (result)
        *result = NLE_OK;
    return file;
}

// Joins the parts of a DVD title set into one input, such as
// "concat:file:/d/VIDEO_TS/VTS_01_1.VOB|file:/d/VIDEO_TS/VTS_01_2.VOB"; a single file gives a
// plain "file:" URL. An empty result means that the parts cannot be joined.
QByteArray MediaFile::inputUrl(const QString& path)
{
    const QStringList parts = DvdTitleSets::titleFiles(path);
    QByteArrayList urls;
    for (const QString& part : parts) {
        const QByteArray absolute = QFileInfo(part).absoluteFilePath().toUtf8();
        // The concat protocol separates its parts by '|' and has no way to escape it. A single
        // file may have one in its path, as nothing splits it there.
        if (parts.size() > 1 && absolute.contains('|'))
            return {};
        // The explicit protocol keeps FFmpeg from reading a colon in the path as the end of a
        // protocol name.
        urls.append("file:" + absolute);
    }
    return parts.size() > 1 ? "concat:" + urls.join('|') : urls.front();
}

// In FFmpeg's AV_TIME_BASE units (microseconds), unlike the other durations here, which are in
// seconds; -1 when unknown.
int64_t MediaFile::containerDuration() const
{
    return _context->duration != AV_NOPTS_VALUE ? _context->duration : -1;
}

// Prefers the stream's own duration, counted in its time base: 900000 at 1/90000 is 10 s. Failing
// that, the container's duration stands in, and 0 means that neither is known. `index` counts the
// container's streams and must be valid.
double MediaFile::streamDuration(int index) const
{
    const AVStream* stream = _context->streams[index];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    return _context->duration != AV_NOPTS_VALUE && _context->duration > 0
               ? static_cast<double>(_context->duration) / AV_TIME_BASE
               : 0.0;
}

// Needs description.duration to be set already, as the frame count may be worked out from it.
void MediaFile::describePicture(AVStream* stream, StreamDescription& description)
{
    const AVCodecParameters& codec = *stream->codecpar;
    description.isVideo = true;
    NLEVideoFormat& video = description.video;
    video.width = codec.width;
    video.height = codec.height;
    const AVRational rate = av_guess_frame_rate(_context, stream, nullptr);
    video.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    // Without a count in the container, the frames are estimated: 10.01 s at 29.97 frames per
    // second is 299.9997, rounded to 300. An unknown rate gives 0 frames.
    video.frameCount = stream->nb_frames > 0 ? clampToInt(static_cast<double>(stream->nb_frames))
                                             : clampToInt(std::round(description.duration * video.frameRate));
    const AVRational sample = av_guess_sample_aspect_ratio(_context, stream, nullptr);
    if (sample.num > 0 && sample.den > 0) {
        // Reduces the display shape to lowest terms: 720x576 with 16:15 samples is 11520:8640,
        // stored as 4:3. The products are formed in 64 bits so that large pictures do not
        // overflow. With an unknown sample aspect the fields keep their initial values.
        av_reduce(&video.aspectX, &video.aspectY, int64_t(codec.width) * sample.num, int64_t(codec.height) * sample.den,
                  1 << 20);
    }
    // Sizes are the picture's as shown: a phone's upright video is stored lying on its side.
    if (displayRotation(*stream) % 180 != 0) {
        std::swap(video.width, video.height);
        std::swap(video.aspectX, video.aspectY);
    }
}

// Expects the duration and bit rate in `description` to be set: it copies the first and fills in
// the second only when it is 0.
void MediaFile::describeSound(const AVCodecParameters& codec, StreamDescription& description)
{
    NLEAudioFormat& audio = description.audio;
    audio.sampleRate = codec.sample_rate;
    audio.channels = codec.ch_layout.nb_channels;
    // The real sample depth comes first, then the stored one. Compressed sound often has neither
    // and gets the size of its decoded samples: AAC decoded to floats counts as 32 bits.
    audio.bitsPerSample = codec.bits_per_raw_sample > 0 ? codec.bits_per_raw_sample
                          : codec.bits_per_coded_sample > 0
                              ? codec.bits_per_coded_sample
                              : av_get_bytes_per_sample(static_cast<AVSampleFormat>(codec.format)) * 8;
    audio.duration = description.duration;
    // With a fixed sample size the rate follows exactly: 48000 Hz, 2 channels and 16 bits make
    // 1536000 bits per second.
    if (description.bitrate == 0 && codec.bits_per_coded_sample > 0)
        description.bitrate = clampToInt(double(codec.sample_rate) * audio.channels * codec.bits_per_coded_sample);
}

// Fills _description and picks the streams used later. It runs once, from open, after the stream
// information has been read, and returns false when no usable picture or sound stream remains.
bool MediaFile::describe()
{
    bool still = isStillFormat(_context->iformat->name);
    int coverStream = -1;
    for (unsigned i = 0; i < _context->nb_streams; ++i) {
        const int index = static_cast<int>(i);
        AVStream* stream = _context->streams[i];
        const AVCodecParameters& codec = *stream->codecpar;
        // Streams without a decoder are left out altogether, so a file holding only such streams
        // is refused.
        if (!avcodec_find_decoder(codec.codec_id))
            continue;
        StreamDescription description;
        description.type = FourCC::ofCodec(codec);
        description.duration = still ? kStillSeconds : streamDuration(index);
        description.bitrate = clampToInt(static_cast<double>(codec.bit_rate));
        if (codec.codec_type == AVMEDIA_TYPE_VIDEO && codec.width > 0 && codec.height > 0) {
            if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
                // Cover art is only remembered here and stays out of videoStreams, so a song with
                // a cover remains a sound file.
                coverStream = index;
                continue;
            }
            describePicture(stream, description);
            _description.videoStreams.push_back(description);
            // The first usable stream wins. This is an index into the container's streams, which
            // can differ from the position in videoStreams because streams are skipped.
            if (_pictureStream < 0)
                _pictureStream = index;
        } else if (codec.codec_type == AVMEDIA_TYPE_AUDIO && codec.sample_rate > 0 && codec.ch_layout.nb_channels > 0) {
            describeSound(codec, description);
            _description.audioStreams.push_back(description);
            if (_soundStream < 0)
                _soundStream = index;
        }
    }

    // One frame without sound (a GIF that does not move) is a still picture too.
    if (_description.videoStreams.size() == 1 && _description.audioStreams.empty()
        && _context->streams[_pictureStream]->nb_frames == 1) {
        // The loop ran before this was known and used the stream's own duration, so the still
        // length has to be put in afterwards.
        still = true;
        _description.videoStreams.front().duration = kStillSeconds;
    }
    if (!_description.videoStreams.empty())
        _description.kind = still ? NLE_RESOURCE_IMAGE : NLE_RESOURCE_VIDEO;
    else if (!_description.audioStreams.empty())
        _description.kind = NLE_RESOURCE_AUDIO;
    else
        return false;
    _description.hasCoverArt = coverStream >= 0;
    // Cover art becomes the thumbnail's source only now: the test for a single frame above must
    // see real picture streams alone.
    if (_pictureStream < 0)
        _pictureStream = coverStream;

    _description.fileType = FourCC::ofContainer(*_context);
    _description.bitrate = clampToInt(static_cast<double>(_context->bit_rate));
    // FFmpeg's "mpeg" demuxer reads program streams. Only those are examined for scrambling and
    // have their durations adjusted.
    if (QByteArray(_context->iformat->name) == "mpeg") {
        _description.isDvdTitle = true;
        _description.isCopyProtected = DvdScrambling::isScrambled(_path);
        if (_description.kind == NLE_RESOURCE_VIDEO)
            lastAsLongAsThePictures();
    }
    // Taken after the program stream's adjustment, so that sound frames trimmed there do not
    // lengthen the whole file.
    double longest = 0;
    for (const auto* list : {&_description.videoStreams, &_description.audioStreams}) {
        for (const StreamDescription& stream : *list)
            longest = std::max(longest, stream.duration);
    }
    _description.duration = still ? kStillSeconds : longest;
    // Comes last because the check may read packets and move the read position.
    if (isMovieFormat(_context->iformat->name))
        _description.isEncrypted = hasEncryptedTracks();
    return true;
}

// Fits a program stream's durations to its first picture stream. There must be one, which the
// caller ensures by calling this only for NLE_RESOURCE_VIDEO.
void MediaFile::lastAsLongAsThePictures()
{
    StreamDescription& picture = _description.videoStreams.front();
    const double rate = picture.video.frameRate;
    if (picture.duration <= 0)
        return;  // nothing says how long the pictures last
    if (rate > 0) {
        // Rounds the duration to whole frames: 10.01 s at 25 frames per second is 250.25 frames,
        // so 250 frames and 10.0 s.
        picture.video.frameCount = clampToInt(std::round(picture.duration * rate));
        picture.duration = picture.video.frameCount / rate;
    }
    // A DVD title set's information file counts the title's time itself (a frame more when
    // its last sound runs on past its last picture); one far from the pictures is another
    // title's.
    const std::optional<double> title = DvdTitleSets::titleSetSeconds(_path);
    // The comparison uses the duration just rounded. Accepting the title's time changes the
    // duration only; the frame count stays that of the pictures.
    if (title && std::abs(*title - picture.duration) <= kTitleTimeTolerance)
        picture.duration = *title;
    for (StreamDescription& sound : _description.audioStreams) {
        // With pictures of 10.0 s, sound of 10.3 s is cut to 10.0, sound of 11.0 s is kept whole
        // and sound of 9.8 s stays as short as it is.
        if (sound.duration - picture.duration > kSoundTail)
            continue;
        sound.duration = std::min(sound.duration, picture.duration);
        // The duration is held twice, in the stream and in its sound format, and the two must stay
        // equal.
        sound.audio.duration = sound.duration;
    }
}

// Decided by the demuxer alone: true for the MP4 and MOV family, false for other formats.
bool MediaFile::seeksExactly() const
{
    return isMovieFormat(_context->iformat->name);
}

// Looks for key information in the stream headers first, which reads no packets and so leaves the
// position alone; otherwise it probes up to 64 packets.
bool MediaFile::hasEncryptedTracks()
{
    for (unsigned i = 0; i < _context->nb_streams; ++i) {
        if (streamSideData(*_context->streams[i], AV_PKT_DATA_ENCRYPTION_INIT_INFO))
            return true;
    }
    // Without key information in the header, the packets say each sample's encryption.
    bool encrypted = false;
    FFmpegPacket packet(av_packet_alloc());
    for (int read = 0; packet && !encrypted && read < kEncryptionProbePackets; ++read) {
        if (av_read_frame(_context, packet.get()) < 0)
            break;
        // The mark must be looked up before the unref, which frees the packet's side data.
        encrypted = av_packet_get_side_data(packet.get(), AV_PKT_DATA_ENCRYPTION_INFO, nullptr) != nullptr;
        av_packet_unref(packet.get());
    }
    // Goes back to the start, as the packets read by the probe would otherwise be missing for the
    // next reader. Stream -1 means that the time is in AV_TIME_BASE units.
    av_seek_frame(_context, -1, 0, AVSEEK_FLAG_BACKWARD);
    return encrypted;
}

// Returns a null image when there is no picture stream, the size is not allowed or no frame can be
// decoded. It moves the input's read position, except for cover art.
QImage MediaFile::thumbnail(const QSize& box)
{
    if (_pictureStream < 0 || !isValidThumbnailSize(box.width(), box.height()))
        return {};
    AVStream* stream = _context->streams[_pictureStream];
    CodecContext decoder = openDecoder(*stream);
    Frame frame;
    if (!decoder)
        return {};
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
        // Cover art is held complete in the stream, so no packet is read. The null packet then
        // makes the decoder give out a picture it may still be holding.
        decode(decoder.get(), &stream->attached_pic, frame);
        decode(decoder.get(), nullptr, frame);
    } else {
        // A 4 s video shows the frame at 0.4 s, a 60 s one the frame at 1.0 s; still pictures use
        // their first frame.
        const double seconds =
            _description.kind == NLE_RESOURCE_VIDEO ? std::min(kThumbnailSeconds, _description.duration / 10.0) : 0.0;
        const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        // Counted in the stream's time base from its first timestamp, which need not be 0: 0.4 s
        // at 1/90000 is `start` + 36000.
        const int64_t target = start + static_cast<int64_t>(seconds / av_q2d(stream->time_base));
        // Seeking backwards lands on a key frame at or before the target, from where the frames up
        // to it can be decoded.
        if (seconds > 0)
            av_seek_frame(_context, _pictureStream, target, AVSEEK_FLAG_BACKWARD);
        FFmpegPacket packet(av_packet_alloc());
        for (int read = 0; packet && read < kMaxThumbnailPackets; ++read) {
            if (av_read_frame(_context, packet.get()) < 0)
                break;
            if (packet->stream_index == _pictureStream)
                decode(decoder.get(), packet.get(), frame);
            av_packet_unref(packet.get());
            // Earlier frames are decoded but replaced until one reaches the target; a frame
            // without a timestamp is accepted at once. If the file ends first, the last frame
            // decoded is used.
            if (frame && (frame->best_effort_timestamp == AV_NOPTS_VALUE || frame->best_effort_timestamp >= target))
                break;
        }
        // A decoder may hold frames back for reordering, so a very short file can yield its only
        // picture just when drained.
        if (!frame)
            decode(decoder.get(), nullptr, frame);
    }
    if (!frame)
        return {};
    // Asked again with the decoded frame, since the frame may carry a sample aspect of its own.
    const AVRational sampleAspect = av_guess_sample_aspect_ratio(_context, stream, frame.get());
    return toImage(*frame, sampleAspect, displayRotation(*stream), box);
}

}  // namespace engine
