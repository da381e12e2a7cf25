// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/MediaConverter.h"

#include "engine/com/WideString.h"
#include "engine/media/FFmpegSupport.h"
#include "engine/render/MltRuntime.h"
#include "engine/render/TrackMedia.h"
#include "export/CodecTable.h"
#include "export/EncodeParamFill.h"
#include "export/ExportThreads.h"
#include "model/core/FileHelpers.h"
#include "player/EffectGraph.h"
#include "player/GraphTracks.h"
#include "player/IAudioInput.h"
#include "player/IVideoInput.h"
#include "player/PlaybackSource.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <mlt++/Mlt.h>

#include <malloc.h>
#include <sched.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <numeric>

namespace {

// A file that could not be finished on a disk with less room than this left filled the disk.
constexpr qint64 kFullDiskRoom = qint64{1024} * 1024;

bool diskIsFull(const QString& path)
{
    const std::optional<qint64> room = freeSpaceForPath(path);
    return room && *room < kFullDiskRoom;
}

}  // namespace

struct MediaConverter::Run {
    std::mutex mutex;
    std::condition_variable changed;
    bool paused = false;
    bool stopping = false;
    bool consumerStarted = false;  // the consumer's start() returned; its thread may go on
    bool consumerEnded = false;    // the consumer's thread has ended
    bool broken = false;           // the consumer gave up (an encoder or the file could not open)
    bool finished = false;         // the last message was sent (or suppressed by Stop)
    bool abandoned = false;        // the encoder stalled: its thread may never return
    bool exited = false;           // the converter's thread has returned
    int64_t shown = 0;             // frames encoded
    int64_t frames = 0;            // frames to encode
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastProgress;
    std::chrono::steady_clock::duration pausedFor{};
    std::chrono::steady_clock::time_point pausedAt;
    std::thread::id converterThread;
    std::mutex callbackMutex;  // held while a message is delivered, so Stop() outlasts it
    ConvertCallback callback = nullptr;
    void* context = nullptr;

    // Sends a message unless the conversion was stopped.
    void report(int32_t kind, const ConvertProgressRecord* record = nullptr)
    {
        std::lock_guard delivering(callbackMutex);
        {
            std::lock_guard guard(mutex);
            if (stopping)
                return;
        }
        if (callback)
            callback(context, kind, 0, record ? record->words : nullptr);
    }

    // Ends the conversion once: a file that is not complete is deleted, then the end or the
    // failure is reported (whether its disk is full is seen before the file frees its room).
    void finish(bool complete, const QString& path)
    {
        {
            std::lock_guard guard(mutex);
            if (finished)
                return;
            finished = true;
        }
        int32_t kind = kConvertMessageEnd;
        if (!complete) {
            kind = diskIsFull(path) ? kConvertMessageDiskFull : kConvertMessageFailed;
            QFile::remove(path);
        }
        report(kind);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// How many frames shorter than the timeline a finished file may be: one for the timeline's
// end on the output rate's grid, one for containers that give the last packet no duration.
constexpr int kLengthSlackFrames = 2;
// How long the encoder may go without a frame (unless paused) before the conversion is
// given up as stalled.
constexpr auto kStallLimit = std::chrono::seconds(60);

struct OutputRate {
    int num;
    int den;
    double value() const { return double(num) / den; }
};

// The block's rate as an exact fraction: the television rates 1000/1001 of a whole rate,
// everything else to thousandths.
OutputRate outputRate(double rate)
{
    if (!std::isfinite(rate) || rate <= 0)
        rate = 25.0;
    for (const int whole : {24, 30, 48, 60, 120}) {
        if (std::abs(rate - whole * 1000.0 / 1001.0) < 0.005)
            return {whole * 1000, 1001};
    }
    const int num = static_cast<int>(std::lround(rate * 1000.0));
    const int divisor = std::gcd(num, 1000);
    return {num / divisor, 1000 / divisor};
}

std::unique_ptr<Mlt::Profile> outputProfile(const EncodeParam& param, OutputRate rate)
{
    auto profile = std::make_unique<Mlt::Profile>();
    const int width = std::max(16, param.video.nWidth);
    const int height = std::max(16, param.video.nHeight);
    const auto [aspectNum, aspectDen] = displayAspect(param);
    // Sample aspect = display aspect / frame aspect.
    const int sarNum = aspectNum * height;
    const int sarDen = aspectDen * width;
    const int divisor = std::gcd(sarNum, sarDen);
    profile->set_width(width);
    profile->set_height(height);
    profile->set_frame_rate(rate.num, rate.den);
    profile->set_progressive(param.video.bFieldEnc ? 0 : 1);
    profile->set_sample_aspect(sarNum / divisor, sarDen / divisor);
    profile->set_display_aspect(aspectNum, aspectDen);
    profile->set_colorspace(height >= 720 ? 709 : 601);
    profile->set_explicit(1);
    return profile;
}

int32_t wordOf(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void writeTime(ConvertProgressRecord& record, int first, int64_t seconds)
{
    record.words[first] = wordOf(seconds / 3600);
    record.words[first + 1] = wordOf(seconds / 60 % 60);
    record.words[first + 2] = wordOf(seconds % 60);
}

// The streams the finished file holds and the length of its pictures (or of its sound).
struct Probed {
    bool opened = false;
    bool video = false;
    bool audio = false;
    double seconds = 0.0;
};

// The streams the file holds and the time its pictures (or its sound) span: the longest of
// the container's own estimates, the first packet's time to the last one's end, and for
// pictures their count at the stream's rate. Containers estimate differently (some from their
// bit rate, some time only some packets, and an encoder may leave out pictures that repeat
// the one before); every estimate of a file cut short is short. Every packet is read, none
// decoded.
Probed probe(const QString& path)
{
    Probed probed;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return probed;
    engine::FFmpegInput input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return probed;
    probed.opened = true;
    int measured = -1;
    for (unsigned index = 0; index < input->nb_streams; ++index) {
        const AVStream& stream = *input->streams[index];
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            probed.video = true;
            measured = int(index);
        } else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            probed.audio = true;
            if (!probed.video)
                measured = int(index);
        }
    }
    if (measured < 0)
        return probed;
    int64_t first = INT64_MAX, end = INT64_MIN, count = 0;
    engine::FFmpegPacket packet(av_packet_alloc());
    while (av_read_frame(input.get(), packet.get()) == 0) {
        const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (packet->stream_index == measured) {
            ++count;
            if (time != AV_NOPTS_VALUE) {
                first = std::min(first, time);
                end = std::max(end, time + std::max<int64_t>(packet->duration, 0));
            }
        }
        av_packet_unref(packet.get());
    }
    const AVStream& stream = *input->streams[measured];
    if (stream.duration != AV_NOPTS_VALUE)
        probed.seconds = stream.duration * av_q2d(stream.time_base);
    if (input->duration != AV_NOPTS_VALUE)
        probed.seconds = std::max(probed.seconds, input->duration / double(AV_TIME_BASE));
    if (end > first)
        probed.seconds = std::max(probed.seconds, (end - first) * av_q2d(stream.time_base));
    const AVRational rate = stream.avg_frame_rate.num ? stream.avg_frame_rate : stream.r_frame_rate;
    if (probed.video && rate.num > 0)
        probed.seconds = std::max(probed.seconds, count / av_q2d(rate));
    return probed;
}

// Sets an encoder option as MLT's consumer does: by its name, else without its "v" or "a".
void setEncoderOption(AVCodecContext& context, const char* name, const char* value)
{
    if (av_opt_set(&context, name, value, AV_OPT_SEARCH_CHILDREN) < 0 && (name[0] == 'v' || name[0] == 'a'))
        av_opt_set(&context, name + 1, value, AV_OPT_SEARCH_CHILDREN);
}

// Opens `encoder` once as the consumer would; MLT's consumer does not survive an encoder that
// refuses to open, so a block it would refuse never reaches it.
bool encoderOpens(const QByteArray& encoder, const QList<ConsumerProperties::Property>& options,
                  const std::function<void(AVCodecContext&, const AVCodec&)>& setUp)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.constData());
    if (!codec)
        return false;
    engine::FFmpegCodecContext context(avcodec_alloc_context3(codec));
    if (!context)
        return false;
    setUp(*context, *codec);
    for (const auto& [name, value] : options)
        setEncoderOption(*context, name.constData(), value.constData());
    return avcodec_open2(context.get(), codec, nullptr) == 0;
}

// The encoder settings among the consumer's properties: those after "vcodec" (or "acodec")
// up to the other one, without the ones the consumer itself reads.
QList<ConsumerProperties::Property> encoderOptions(const ConsumerProperties& properties, const QByteArray& start)
{
    static const QList<QByteArray> consumerOwn{"vcodec",    "acodec",   "pix_fmt", "vb", "ab",
                                               "frequency", "channels", "vn",      "an"};
    QList<ConsumerProperties::Property> options;
    bool inside = false;
    for (const ConsumerProperties::Property& property : properties.properties()) {
        if (property.first == "vcodec" || property.first == "acodec")
            inside = property.first == start;
        if (inside && !consumerOwn.contains(property.first))
            options.append(property);
    }
    return options;
}

bool encodersOpen(const EncodeParam& param, const ConsumerProperties& properties, OutputRate rate)
{
    const VideoCodecEntry* video = CodecTable::video(param.video.dwFourCC);
    const AudioCodecEntry* audio = CodecTable::audio(param.audio.dwFourCC);
    if (!param.bVideoDisable) {
        const bool bitrateUsed = video && video->bitrateUse != VideoBitrateUse::Unused;
        if (!video || (bitrateUsed && param.video.nBitrate <= 0))
            return false;
        const bool opens = encoderOpens(properties.value("vcodec"), encoderOptions(properties, "vcodec"),
                                        [&](AVCodecContext& context, const AVCodec&) {
                                            context.width = param.video.nWidth;
                                            context.height = param.video.nHeight;
                                            context.pix_fmt = av_get_pix_fmt(properties.value("pix_fmt").constData());
                                            context.time_base = {rate.den, rate.num};
                                            context.framerate = {rate.num, rate.den};
                                            context.bit_rate = bitrateUsed ? param.video.nBitrate : 0;
                                        });
        if (!opens)
            return false;
    }
    if (!param.bAudioDisable) {
        if (!audio || (!audio->bitrateFromFormat && param.audio.nBitrate <= 0))
            return false;
        return encoderOpens(properties.value("acodec"), encoderOptions(properties, "acodec"),
                            [&](AVCodecContext& context, const AVCodec& codec) {
                                context.sample_rate = param.audio.nSampleRate;
                                av_channel_layout_default(&context.ch_layout, std::max(1, param.audio.nChannels));
                                context.sample_fmt = codec.sample_fmts ? codec.sample_fmts[0] : AV_SAMPLE_FMT_S16;
                                context.time_base = {1, std::max(1, param.audio.nSampleRate)};
                                context.bit_rate = audio->bitrateFromFormat ? 0 : param.audio.nBitrate;
                            });
    }
    return true;
}

// A graph rendering the converter's streams (their chains' effects applied over the engine
// graphs), at the graph's own rate: one graph when it can give both, else the pictures and
// the sound on tracks of their own with the other half hidden.
struct SourceGraph {
    std::shared_ptr<playback::EffectGraph> pictures;
    std::shared_ptr<playback::EffectGraph> sound;  // null when the pictures' graph gives it
    std::shared_ptr<Mlt::Producer> picturesProducer;
    std::shared_ptr<Mlt::Producer> soundProducer;
    std::unique_ptr<playback::GraphTracks> tracks;
    int64_t milliseconds = 0;

    ~SourceGraph()
    {
        // What was built over the graphs goes before them and their profiles.
        tracks.reset();
        picturesProducer.reset();
        soundProducer.reset();
    }
};

bool buildSource(SourceGraph& source, IMediaStream* video, IMediaStream* audio)
{
    auto pictures = std::make_shared<const playback::PlaybackSource>(video);
    auto sound = std::make_shared<const playback::PlaybackSource>(audio);
    if (pictures->isEmpty())
        return false;
    // The export lasts as long as the timeline: sound that goes on after the last picture
    // plays over black. One graph gives pictures and sound only when the sound ends with the
    // pictures, as the graph ends with them.
    source.milliseconds = std::max(pictures->duration(), sound->duration());
    const bool shared = playback::EffectGraph::canShare(*pictures, *sound) && sound->duration() <= pictures->duration();
    constexpr auto kPictures = render::ResourceServices::Pictures::Export;
    source.pictures = std::make_shared<playback::EffectGraph>(pictures, shared ? sound : nullptr, kPictures);
    if (!sound->isEmpty() && !shared)
        source.sound = std::make_shared<playback::EffectGraph>(nullptr, sound, kPictures);
    source.picturesProducer = source.pictures->producer();
    if (source.sound)
        source.soundProducer = source.sound->producer();
    // Each graph whole, the longer one setting the length.
    const playback::GraphTracks::Span whole{0, std::numeric_limits<int>::max(), 0};
    source.tracks = std::make_unique<playback::GraphTracks>(
        source.pictures->profile(), whole,
        playback::GraphTracks::Producers{.pictures = source.picturesProducer.get(),
                                         .picturesGiveSound = shared,
                                         .sound = source.soundProducer.get()});
    return source.picturesProducer->get_playtime() > 0;
}

// MLT XML writes its producers' lengths in frames even with clock times; rewritten as clock
// times of `rate`, they keep their time in a profile of another rate.
bool lengthsAsClockTimes(const QString& graphFile, Mlt::Profile& rate)
{
    QFile file(graphFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    static const QRegularExpression length(QStringLiteral("<property name=\"length\">(\\d+)</property>"));
    QString rewritten;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : length.globalMatch(text)) {
        const int64_t milliseconds = std::llround(match.captured(1).toLongLong() * 1000.0 / rate.fps());
        const QString clock = QStringLiteral("%1:%2:%3.%4")
                                  .arg(milliseconds / 3'600'000, 2, 10, QLatin1Char('0'))
                                  .arg(milliseconds / 60'000 % 60, 2, 10, QLatin1Char('0'))
                                  .arg(milliseconds / 1000 % 60, 2, 10, QLatin1Char('0'))
                                  .arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
        rewritten += QStringView(text).mid(copied, match.capturedStart(1) - copied);
        rewritten += clock;
        copied = match.capturedEnd(1);
    }
    rewritten += QStringView(text).mid(copied);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(rewritten.toUtf8()) > 0;
}

// The producer the consumer reads: the graph itself at its own rate and pixel shape, else the
// graph written as MLT XML with its times as clock times and laid out again in the output
// profile, so that every cut, transition and clip keeps its time at the new rate and every
// picture is drawn in the output's pixels (a DVD's are not square).
std::unique_ptr<Mlt::Producer> retimed(SourceGraph& source, Mlt::Profile& output, const QString& graphFile)
{
    Mlt::Profile& own = source.pictures->profile();
    const bool sameRate = own.frame_rate_num() * int64_t(output.frame_rate_den())
                          == own.frame_rate_den() * int64_t(output.frame_rate_num());
    const bool samePixels = own.sample_aspect_num() * int64_t(output.sample_aspect_den())
                            == own.sample_aspect_den() * int64_t(output.sample_aspect_num());
    if (sameRate && samePixels)
        return std::make_unique<Mlt::Producer>(source.tracks->tractor().get_producer());
    Mlt::Consumer xml(own, "xml", graphFile.toUtf8().constData());
    if (!xml.is_valid())
        return nullptr;
    xml.set("time_format", "clock");
    xml.set("no_profile", 1);  // the output profile stays as it is
    xml.connect(source.tracks->tractor());
    xml.start();
    xml.stop();
    if (!lengthsAsClockTimes(graphFile, own))
        return nullptr;
    // Through MLT's loader, which adds the conversions of sound formats and picture sizes.
    auto laidOut = std::make_unique<Mlt::Producer>(output, ("xml:" + graphFile).toUtf8().constData());
    return laidOut->is_valid() ? std::move(laidOut) : nullptr;
}

// The processors this process may run on (those its affinity allows).
int availableProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
    return std::max(1, QThread::idealThreadCount());
}

double processCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + time.tv_nsec / 1e9;
}

// Frames rendered to measure the graph's cost: the first one also opens the decoders and
// builds the filters, the second still finds caches cold.
constexpr int kSampledFrames = 3;

// The processor time the graph takes to render a picture of the export, as the encoder takes
// it (4:2:2): the least of its first frames after the first one, rendered on this thread before
// the export starts, the producer left where it was; negative when it gives no picture.
double graphSecondsPerFrame(Mlt::Producer& producer, const Mlt::Profile& profile)
{
    const int position = producer.position();
    double seconds = -1.0;
    for (int sample = 0; sample < kSampledFrames && position + sample < producer.get_playtime(); ++sample) {
        producer.seek(position + sample);
        const double before = processCpuSeconds();
        const std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
        mlt_image_format wanted = mlt_image_yuv422;
        int width = profile.width(), height = profile.height();
        uint8_t* image = nullptr;
        if (!frame || mlt_frame_get_image(frame->get_frame(), &image, &wanted, &width, &height, 0) != 0 || !image) {
            seconds = -1.0;
            break;
        }
        const double spent = processCpuSeconds() - before;
        if (sample == 1 || (sample > 1 && spent < seconds))
            seconds = spent;
    }
    producer.seek(position);
    return seconds;
}

}  // namespace

// The converter's video and audio inputs (their SetInput names clash on one object).
class MediaConverter::Input final : public engine::ComBase<IVideoInput, IAudioInput> {
public:
    Input(MediaConverter& owner, bool video) : _owner(&owner), _video(video) { _owner->AddRef(); }
    ~Input() override { _owner->Release(); }
    int32_t SetInput(IMediaStream* stream) override
    {
        _owner->setInput(_video, stream);
        return NLE_OK;
    }

protected:
    bool offersInterface(const GUID& iid) const override
    {
        return _video ? iid != IID_IAudioInput : iid != IID_IVideoInput;
    }

private:
    MediaConverter* const _owner;
    const bool _video;
};

MediaConverter::MediaConverter() = default;

MediaConverter::~MediaConverter()
{
    Stop();
    retireThread();
}

void MediaConverter::retireThread()
{
    if (!_thread.joinable())
        return;
    bool abandoned = false;
    {
        std::unique_lock lock(_run->mutex);
        _run->changed.wait(lock, [this] { return _run->exited || _run->abandoned; });
        abandoned = !_run->exited;
    }
    // A stalled encoder's thread may never return; it has reported its failure and touches
    // nothing of ours.
    if (abandoned)
        _thread.detach();
    else
        _thread.join();
}

void* MediaConverter::queryTearOff(const GUID& iid)
{
    if (iid == IID_IVideoInput)
        return static_cast<IVideoInput*>(new Input(*this, true));
    if (iid == IID_IAudioInput)
        return static_cast<IAudioInput*>(new Input(*this, false));
    return nullptr;
}

void MediaConverter::setInput(bool video, IMediaStream* stream)
{
    std::lock_guard guard(_mutex);
    (video ? _video : _audio) = ComPtr<IMediaStream>(stream);
}

int32_t MediaConverter::SetCallBack(ConvertCallback callback, void* context)
{
    std::lock_guard guard(_mutex);
    _callback = callback;
    _context = context;
    return NLE_OK;
}

int32_t MediaConverter::SetOutputFile(const wchar_t* path)
{
    if (!path || !*path)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    _path = stringWithWCharString(path);
    return NLE_OK;
}

int32_t MediaConverter::GetSettings(IConverterSettings** settings)
{
    if (!settings)
        return NLE_INVALID_ARG;
    return QueryInterface(IID_IConverterSettings, reinterpret_cast<void**>(settings));
}

int32_t MediaConverter::SetContainer(FourCC container)
{
    std::lock_guard guard(_mutex);
    _param.dwFourCC = container;
    return NLE_OK;
}

int32_t MediaConverter::SetStreamParam(int32_t kind, const StreamParamDescriptor* descriptor)
{
    if (!descriptor || !descriptor->part)
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    if (kind == kConvertStreamVideo && descriptor->size == int32_t(sizeof(VideoParam))) {
        std::memcpy(&_param.video, descriptor->part, sizeof(VideoParam));
        _hasVideoParam = true;
        return NLE_OK;
    }
    if (kind == kConvertStreamAudio && descriptor->size == int32_t(sizeof(AudioParam))) {
        std::memcpy(&_param.audio, descriptor->part, sizeof(AudioParam));
        return NLE_OK;
    }
    return NLE_INVALID_ARG;
}

int32_t MediaConverter::SetTimeRange(double start, double end)
{
    if (!(start >= 0.0) || !(end > start))
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    _rangeStart = start;
    _rangeEnd = end;
    return NLE_OK;
}

int32_t MediaConverter::SetTotalLength(double seconds)
{
    if (!(seconds >= 0.0))
        return NLE_INVALID_ARG;
    std::lock_guard guard(_mutex);
    _totalLength = seconds;
    return NLE_OK;
}

namespace {

struct Job {
    ComPtr<IMediaStream> video;
    ComPtr<IMediaStream> audio;
    QString path;
    EncodeParam param;
    double start;
    double end;
};

// Counts an encoded frame, reports progress and holds the encoder while paused. Runs on the
// avformat consumer's thread after each frame it wrote.
void onFrameEncoded(mlt_properties, MediaConverter::Run* run, mlt_event_data)
{
    ConvertProgressRecord record;
    {
        std::unique_lock lock(run->mutex);
        ++run->shown;
        run->lastProgress = Clock::now();
        const int64_t done = std::min(run->shown, run->frames);
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - run->started - run->pausedFor).count();
        const int64_t remaining = done > 0 ? elapsed * (run->frames - done) / done : 0;
        record.words[ConvertProgressRecord::kPercent] = wordOf(run->frames > 0 ? done * 100 / run->frames : 100);
        writeTime(record, ConvertProgressRecord::kElapsed, elapsed);
        writeTime(record, ConvertProgressRecord::kRemaining, remaining);
    }
    run->report(kConvertMessageProgress, &record);
    std::unique_lock lock(run->mutex);
    run->changed.wait(lock, [run] { return !run->paused || run->stopping; });
}

void onConsumerFailed(mlt_properties, MediaConverter::Run* run, mlt_event_data)
{
    {
        std::lock_guard guard(run->mutex);
        run->broken = true;
    }
    run->changed.notify_all();
}

// The avformat consumer's thread ends by clearing the consumer's "running" flag and sending
// "consumer-stopped".
void onConsumerStopped(mlt_properties, MediaConverter::Run* run, mlt_event_data)
{
    {
        std::lock_guard guard(run->mutex);
        run->consumerEnded = true;
    }
    run->changed.notify_all();
}

// MLT's avformat consumer starts its thread before it sets its "running" flag. A thread that
// gets there first finds the flag unset and ends at once without a frame, and its end (which
// clears the flag) may come before start() sets it, leaving a consumer that says it runs for
// ever. The thread's first property write (before it reads the flag) therefore waits here
// until start() has returned.
void onConsumerPropertyChanged(mlt_properties, MediaConverter::Run* run, mlt_event_data)
{
    if (std::this_thread::get_id() == run->converterThread)
        return;
    std::unique_lock lock(run->mutex);
    run->changed.wait(lock, [run] { return run->consumerStarted || run->stopping; });
}

// Waits until the consumer's thread has ended, the conversion was stopped or the consumer
// gave up; false when the encoder went kStallLimit without a frame while not paused.
bool awaitConsumer(MediaConverter::Run& run)
{
    std::unique_lock lock(run.mutex);
    run.lastProgress = Clock::now();
    while (!run.stopping && !run.broken && !run.consumerEnded) {
        run.changed.wait_for(lock, std::chrono::milliseconds(100));
        if (run.paused)
            run.lastProgress = Clock::now();
        else if (Clock::now() - run.lastProgress > kStallLimit)
            return false;
    }
    return true;
}

// Renders the job into its file; true when the file is complete. False when it failed or
// was stopped (the file is then gone).
bool encode(const Job& job, MediaConverter::Run& run)
{
    render::MltRuntime::initialise();
    SourceGraph source;
    if (!buildSource(source, job.video.get(), job.audio.get())) {
        qWarning() << "Conversion: the timeline has nothing to encode";
        return false;
    }
    const std::optional<ConsumerProperties> properties = CodecTable::consumerProperties(job.param);
    if (!properties)
        return false;
    const OutputRate rate = outputRate(job.param.video.dFrameRate);
    if (!encodersOpen(job.param, *properties, rate)) {
        qWarning() << "Conversion: the encoders refuse the block";
        return false;
    }
    const std::unique_ptr<Mlt::Profile> profile = outputProfile(job.param, rate);
    QTemporaryDir work;
    std::unique_ptr<Mlt::Producer> producer = retimed(source, *profile, work.filePath(QStringLiteral("graph.mlt")));
    if (!producer) {
        qWarning() << "Conversion: the graph could not be retimed to" << rate.num << "/" << rate.den;
        return false;
    }
    const double seconds = std::min(job.end, source.milliseconds / 1000.0);
    const int first = static_cast<int>(std::lround(job.start * rate.value()));
    // The graph laid out at another rate may end a frame early on its grid.
    const int frames =
        std::min(static_cast<int>(std::lround(seconds * rate.value())), producer->get_playtime()) - first;
    if (frames <= 0)
        return false;
    producer->set_in_and_out(first, first + frames - 1);

    Mlt::Consumer consumer(*profile, "avformat", QFile::encodeName(job.path).constData());
    if (!consumer.is_valid())
        return false;
    for (const ConsumerProperties::Property& property : properties->properties())
        consumer.set(property.first.constData(), property.second.constData());
    // The consumer asks the graph for 4:2:2 pictures and converts them to the encoder's format
    // itself. Asked for 4:2:0 (its "mlt_image_format"), it reads the third plane of each picture
    // from the wrong place (mlt_image_format_planes), which spoils the colours of every frame;
    // for a 4:2:0 encoder "editor_encoder_picture" makes the 4:2:2 pictures it gets back whole.
    Mlt::Filter encoderPicture(*profile, "editor_encoder_picture");
    if (properties->value("pix_fmt") == "yuv420p" && encoderPicture.is_valid())
        producer->attach(encoderPicture);
    // The media files of the export's first frame are opened side by side rather than one after
    // another by that frame (0.4 s against 0.6 s with two 1080p picture-in-picture tracks on four
    // processors).
    if (producer->type() == mlt_service_tractor_type) {
        Mlt::Tractor tractor(*producer);
        render::readyTrackMedia(tractor, first);
    }
    const double graphSeconds = job.param.bVideoDisable ? -1.0 : graphSecondsPerFrame(*producer, *profile);
    const ExportThreads split =
        ExportThreads::split(graphSeconds, QSize(profile->width(), profile->height()), availableProcessors());
    consumer.set("real_time", -split.render);
    consumer.set("threads", split.encoder);
    if (properties->value("vcodec") == "libx264")
        consumer.set("x264-params", QByteArray("lookahead-threads=" + QByteArray::number(split.lookahead)).constData());
    // Frames rendered ahead of the encoder each hold every picture they were made of (tens
    // of MB at 1080p); the encoder keeps its own look-ahead, so a frame per render thread
    // and one spare keep the threads busy where MLT's 25 would hold a gigabyte. (With
    // several render threads MLT queues at least two more frames than their square, but
    // renders only a frame per thread ahead of the one the encoder takes.)
    consumer.set("buffer", split.render + 1);
    consumer.set("terminate_on_pause", 1);
    consumer.set("rescale", "bilinear");
    {
        std::lock_guard guard(run.mutex);
        run.frames = frames;
        run.started = Clock::now();
    }
    mlt_events_listen(consumer.get_properties(), &run, "consumer-frame-show",
                      reinterpret_cast<mlt_listener>(&onFrameEncoded));
    mlt_events_listen(consumer.get_properties(), &run, "consumer-fatal-error",
                      reinterpret_cast<mlt_listener>(&onConsumerFailed));
    mlt_events_listen(consumer.get_properties(), &run, "consumer-stopped",
                      reinterpret_cast<mlt_listener>(&onConsumerStopped));
    mlt_events_listen(consumer.get_properties(), &run, "property-changed",
                      reinterpret_cast<mlt_listener>(&onConsumerPropertyChanged));
    consumer.connect(*producer);
    const bool started = consumer.start() == 0;
    {
        std::lock_guard guard(run.mutex);
        run.consumerStarted = true;
    }
    run.changed.notify_all();
    if (!started || !awaitConsumer(run)) {
        // A consumer that never started, or an encoder that stalls: the file goes and the
        // failure is told before the consumer is taken down, which waits for its thread.
        qWarning() << "Conversion: the encoder" << (started ? "stalled" : "did not start");
        {
            std::lock_guard guard(run.mutex);
            run.abandoned = true;
        }
        run.finish(false, job.path);
        consumer.stop();
        return false;
    }
    consumer.stop();
    consumer.purge();
    std::lock_guard guard(run.mutex);
    if (run.stopping)
        return false;
    // Every frame was encoded, and the file reads back with its streams and its length (a
    // file cut short by a full disk is shorter).
    const Probed probed = probe(job.path);
    const double expected = seconds - job.start;
    const bool complete = run.shown == frames && probed.opened && probed.video == !job.param.bVideoDisable
                          && probed.audio == !job.param.bAudioDisable
                          && probed.seconds >= expected - kLengthSlackFrames / rate.value();
    if (!complete)
        qWarning() << "Conversion: the output" << job.path << "is incomplete:" << run.shown << "frames of" << frames
                   << "streams" << probed.video << probed.audio << "length" << probed.seconds << "of" << expected;
    return complete;
}

}  // namespace

int32_t MediaConverter::Start()
{
    std::lock_guard guard(_mutex);
    if (_run) {
        std::lock_guard runGuard(_run->mutex);
        if (!_run->stopping && !_run->finished)
            return NLE_FAIL;  // one conversion at a time
    }
    if (!_video || _path.isEmpty() || !_hasVideoParam)
        return NLE_FAIL;
    retireThread();  // a stopped conversion tidying up
    Job job{_video,
            _audio,
            _path,
            _param,
            _rangeStart,
            _rangeEnd > _rangeStart ? std::min(_rangeEnd, _totalLength > 0 ? _totalLength : _rangeEnd) : _totalLength};
    if (job.end <= 0.0)
        job.end = std::numeric_limits<double>::max();
    _run = std::make_shared<Run>();
    _run->callback = _callback;
    _run->context = _context;
    _thread = std::thread([job = std::move(job), run = _run] {
        run->converterThread = std::this_thread::get_id();
        const bool complete = encode(job, *run);
        // MLT's pool keeps every picture block it ever handed out (an export's in flight:
        // over 200 MB at 1080p); with the export's frames gone, they go back to the allocator.
        mlt_pool_purge();
        // The allocator keeps what the export's threads freed (the encoder's pictures and
        // look-ahead, the frames in flight: hundreds of MB at 1080p) resident in its free
        // lists; all of it goes back to the system now.
        malloc_trim(0);
        run->finish(complete, job.path);
        {
            std::lock_guard guard(run->mutex);
            run->exited = true;
        }
        run->changed.notify_all();
    });
    return NLE_OK;
}

int32_t MediaConverter::Pause()
{
    std::lock_guard guard(_mutex);
    if (!_run)
        return NLE_FAIL;
    std::lock_guard runGuard(_run->mutex);
    if (!_run->paused)
        _run->pausedAt = Clock::now();
    _run->paused = true;
    return NLE_OK;
}

int32_t MediaConverter::Resume()
{
    std::lock_guard guard(_mutex);
    if (!_run)
        return NLE_FAIL;
    {
        std::lock_guard runGuard(_run->mutex);
        if (_run->paused)
            _run->pausedFor += Clock::now() - _run->pausedAt;
        _run->paused = false;
    }
    _run->changed.notify_all();
    return NLE_OK;
}

int32_t MediaConverter::Stop()
{
    std::lock_guard guard(_mutex);
    if (!_run)
        return NLE_OK;
    {
        std::lock_guard runGuard(_run->mutex);
        _run->stopping = true;
    }
    _run->changed.notify_all();
    // Waits for a message being delivered: none follows.
    std::lock_guard delivered(_run->callbackMutex);
    return NLE_OK;
}

int32_t MediaConverter::WaitForEnd()
{
    std::shared_ptr<Run> run;
    {
        std::lock_guard guard(_mutex);
        run = _run;
    }
    if (!run)
        return NLE_OK;
    std::unique_lock lock(run->mutex);
    run->changed.wait(lock, [&run] { return run->exited || run->abandoned; });
    return NLE_OK;
}
