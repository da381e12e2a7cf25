// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/VobRepair.h"

#include "engine/com/ComTypes.h"
#include "engine/media/DvdScrambling.h"
#include "engine/media/FFmpegSupport.h"
#include "engine/media/MediaFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace engine::VobRepair {
namespace {

// How far the copy's length may differ from the span of the packets copied.
constexpr double kLengthToleranceSeconds = 1.0;
// The larger of the two limits applies: 5 s copied may differ by 1 s, 100 s copied by 10 s.
constexpr double kLengthToleranceShare = 0.1;

// One end for the whole repair, on the steady clock so that setting the system's time does not
// move it. The copy loop asks it between packets and FFmpeg asks it through interrupted() while a
// call blocks.
struct Deadline {
    std::chrono::steady_clock::time_point end;
    const std::atomic<bool>* stop;

    bool passed() const { return (stop && stop->load()) || std::chrono::steady_clock::now() >= end; }
};

// FFmpeg's interrupt callback: blocking reads and writes give up once the deadline passed.
int interrupted(void* deadline)
{
    // A nonzero answer makes FFmpeg end the blocking call with an error; repairInto then reports
    // the deadline instead of that error.
    return static_cast<const Deadline*>(deadline)->passed() ? 1 : 0;
}

struct OutputDeleter {
    void operator()(AVFormatContext* context) const
    {
        // avformat_free_context does not close the file, so it is closed first. After copyPackets
        // closed it, pb is null and this does nothing.
        avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
using Output = std::unique_ptr<AVFormatContext, OutputDeleter>;

// What a step answers: NLE_OK, or a code with the reason.
struct Outcome {
    // A default Outcome is success with an empty reason, which is why steps return {} when all
    // went well.
    int32_t code = NLE_OK;
    QString why;
    bool ok() const { return code == NLE_OK; }
};

Outcome failure(int32_t code, const QString& why)
{
    return {code, why};
}

// Time running out and a stop asked for by the caller get the same answer, as Deadline does not
// tell them apart.
Outcome stopped()
{
    return failure(NLE_FAIL, QStringLiteral("the repair was stopped or took too long"));
}

// One repair: the source opened for reading, the copy's streams, and the span of time copied.
class Remux {
public:
    // The steps go in the order openSource, openCopy, copyPackets: each uses the contexts that the
    // one before it set up.
    explicit Remux(const Deadline& deadline) : _deadline(deadline) {}

    Outcome openSource(const QString& path)
    {
        // Allocated by hand so that the interrupt callback is in place before avformat_open_input,
        // which can block itself.
        AVFormatContext* context = avformat_alloc_context();
        if (!context)
            return failure(NLE_FAIL, QStringLiteral("out of memory"));
        context->interrupt_callback = {interrupted, const_cast<Deadline*>(&_deadline)};
        AVDictionary* options = nullptr;
        setLocalFileOptions(&options);
        // genpts fills in missing presentation times where FFmpeg can work them out, and
        // discardcorrupt drops packets marked as damaged.
        av_dict_set(&options, "fflags", "+genpts+discardcorrupt", 0);
        // The "file:" prefix keeps a path with a colon in it from being read as a protocol name.
        const QByteArray url = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
        // On failure FFmpeg frees the context itself, so _input takes it over only after the check
        // below; taking it earlier would free it twice.
        const int opened = avformat_open_input(&context, url.constData(), nullptr, &options);
        av_dict_free(&options);
        if (opened < 0)
            return failure(NLE_FORMAT_ERROR, QStringLiteral("it cannot be read (%1)").arg(ffmpegError(opened)));
        _input.reset(context);
        // Reads ahead to fill in the codec parameters, which openCopy hands on to the copy's
        // streams.
        if (const int found = avformat_find_stream_info(context, nullptr); found < 0)
            return failure(NLE_FORMAT_ERROR, QStringLiteral("its streams cannot be read (%1)").arg(ffmpegError(found)));
        return {};
    }

    Outcome openCopy(const QString& path)
    {
        AVFormatContext* context = nullptr;
        const QByteArray url = "file:" + path.toUtf8();
        // The format is given by name, so it does not depend on the extension of the copy's path.
        if (avformat_alloc_output_context2(&context, nullptr, "vob", url.constData()) < 0 || !context)
            return failure(NLE_FAIL, QStringLiteral("the copy cannot be made"));
        _output.reset(context);
        context->interrupt_callback = {interrupted, const_cast<Deadline*>(&_deadline)};
        _streamMap.assign(_input->nb_streams, -1);
        _lastDts.clear();
        for (unsigned i = 0; i < _input->nb_streams; ++i) {
            const AVCodecParameters* codec = _input->streams[i]->codecpar;
            // Subtitles, navigation data and the like keep their -1 in the map, and copy() skips
            // their packets.
            if (codec->codec_type != AVMEDIA_TYPE_VIDEO && codec->codec_type != AVMEDIA_TYPE_AUDIO)
                continue;
            AVStream* stream = avformat_new_stream(context, nullptr);
            if (!stream || avcodec_parameters_copy(stream->codecpar, codec) < 0)
                return failure(NLE_FAIL, QStringLiteral("out of memory"));
            // The tag belongs to the source's container; 0 lets the muxer pick one that suits the
            // copy.
            stream->codecpar->codec_tag = 0;
            // Only a wish: avformat_write_header may put another time base in its place, so copy()
            // rescales to whatever the stream has by then.
            stream->time_base = _input->streams[i]->time_base;
            _streamMap[i] = stream->index;
            // Grows in step with the copy's streams, so stream->index is also the index here. A
            // source with data, video and audio gives the map -1, 0, 1 and two entries.
            _lastDts.push_back(AV_NOPTS_VALUE);
        }
        if (_lastDts.empty())
            return failure(NLE_FORMAT_ERROR, QStringLiteral("it holds no picture or sound"));
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const int opened =
            avio_open2(&context->pb, url.constData(), AVIO_FLAG_WRITE, &context->interrupt_callback, &options);
        av_dict_free(&options);
        if (opened < 0)
            return failure(NLE_FILE_ERROR, QStringLiteral("the copy cannot be written (%1)").arg(ffmpegError(opened)));
        if (const int written = avformat_write_header(context, nullptr); written < 0)
            return failure(NLE_FORMAT_ERROR,
                           QStringLiteral("its streams cannot be copied (%1)").arg(ffmpegError(written)));
        return {};
    }

    // Copies every packet of the mapped streams, then finishes the copy.
    Outcome copyPackets()
    {
        // One packet serves the whole loop. It is unreferenced after each round, which also frees
        // the data of packets that copy() left out.
        FFmpegPacket packet(av_packet_alloc());
        if (!packet)
            return failure(NLE_FAIL, QStringLiteral("out of memory"));
        // A read error other than the end is damage: what was read so far is kept, and the
        // check of the copy's length decides.
        while (!_deadline.passed() && av_read_frame(_input.get(), packet.get()) >= 0) {
            Outcome written = copy(*packet);
            av_packet_unref(packet.get());
            if (!written.ok())
                return written;
        }
        // The loop also ends when the deadline interrupts a read, which looks like the end of the
        // file. Asking again here keeps a copy cut short that way from being finished.
        if (_deadline.passed())
            return stopped();
        // Also writes out the packets that av_interleaved_write_frame still holds back, so it has
        // to come before the close.
        if (const int finished = av_write_trailer(_output.get()); finished < 0)
            return failure(NLE_FILE_ERROR,
                           QStringLiteral("the copy cannot be finished (%1)").arg(ffmpegError(finished)));
        // Closed here and not left to OutputDeleter, so that an error in writing the last buffered
        // bytes is seen and the file is complete before checkCopy opens it.
        if (const int closed = avio_closep(&_output->pb); closed < 0)
            return failure(NLE_FILE_ERROR, QStringLiteral("the copy cannot be written (%1)").arg(ffmpegError(closed)));
        return {};
    }

    // The seconds from the earliest packet copied to the end of the latest.
    double copiedSeconds() const { return _firstSeconds < _lastSeconds ? _lastSeconds - _firstSeconds : 0.0; }

private:
    // Writes one packet, or leaves it out and still answers success. The checks and the span use
    // the source's time base, so they come before the rescaling.
    Outcome copy(AVPacket& packet)
    {
        const int index = packet.stream_index;
        // A program stream can show new streams while it is being read; their index lies beyond
        // the map made in openCopy.
        if (index < 0 || index >= static_cast<int>(_streamMap.size()) || _streamMap[index] < 0)
            return {};
        const int target = _streamMap[index];
        if (packet.dts == AV_NOPTS_VALUE)
            packet.dts = packet.pts;
        int64_t& last = _lastDts[target];
        // The muxer needs decoding times that rise within a stream and no presentation time before
        // its decoding time. With 7200 as the last one written, a packet at 7200 or 3600 is left
        // out and one at 10800 goes in.
        if (packet.dts == AV_NOPTS_VALUE || (packet.pts != AV_NOPTS_VALUE && packet.pts < packet.dts)
            || (last != AV_NOPTS_VALUE && packet.dts <= last))
            return {};
        last = packet.dts;
        noteSpan(packet, _input->streams[index]->time_base);
        av_packet_rescale_ts(&packet, _input->streams[index]->time_base, _output->streams[target]->time_base);
        packet.stream_index = target;
        // The byte position was that in the source and means nothing in the copy; -1 stands for
        // unknown.
        packet.pos = -1;
        if (const int written = av_interleaved_write_frame(_output.get(), &packet); written < 0)
            return failure(NLE_FILE_ERROR, QStringLiteral("the copy cannot be written (%1)").arg(ffmpegError(written)));
        return {};
    }

    // Widens the span by one packet. At a time base of 1/90000, a start of 90000 and a duration of
    // 3600 cover 1.00 s to 1.04 s. The span runs across all copied streams together.
    void noteSpan(const AVPacket& packet, AVRational timeBase)
    {
        // The time of showing counts, as the copy's length is compared with it; the decoding time
        // stands in where there is none.
        const int64_t start = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
        const double seconds = static_cast<double>(start) * av_q2d(timeBase);
        const double end = static_cast<double>(start + std::max<int64_t>(0, packet.duration)) * av_q2d(timeBase);
        if (!std::isfinite(seconds) || !std::isfinite(end))
            return;
        _firstSeconds = std::min(_firstSeconds, seconds);
        _lastSeconds = std::max(_lastSeconds, end);
    }

    // Both contexts keep this object's address for interrupted(), so it must outlive the Remux.
    const Deadline& _deadline;
    FFmpegInput _input;
    Output _output;
    std::vector<int> _streamMap;    // source stream -> copy stream, -1 when left out
    std::vector<int64_t> _lastDts;  // per copy stream, in the source's time base
    // The span starts inside out, so the first packet sets both ends. If none is copied,
    // copiedSeconds() gives 0 and checkCopy refuses the copy.
    double _firstSeconds = HUGE_VAL;
    double _lastSeconds = -HUGE_VAL;
};

// The copy opens as a media file about as long as what was copied.
Outcome checkCopy(const QString& path, double copiedSeconds)
{
    int32_t result = NLE_OK;
    QString why;
    const std::unique_ptr<MediaFile> copy = MediaFile::open(path, &result, &why);
    if (!copy)
        return failure(NLE_FORMAT_ERROR, QStringLiteral("the copy is not playable (%1)").arg(why));
    const double length = copy->description().duration;
    const double tolerance = std::max(kLengthToleranceSeconds, copiedSeconds * kLengthToleranceShare);
    // With 100 s copied, a length of 91 s passes and one of 89 s does not. A span of 0 fails
    // whatever the length.
    if (copiedSeconds <= 0.0 || std::abs(length - copiedSeconds) > tolerance)
        return failure(NLE_FORMAT_ERROR, QStringLiteral("the copy lasts %1 s where %2 s were copied")
                                             .arg(length, 0, 'f', 2)
                                             .arg(copiedSeconds, 0, 'f', 2));
    return {};
}

Outcome checkSource(const Paths& paths)
{
    const QFileInfo info(paths.source);
    if (!info.isFile() || !info.isReadable() || info.size() == 0)
        return failure(NLE_FILE_ERROR, QStringLiteral("the file is missing, empty or unreadable"));
    // Refused early to spare the work; a destination that appears during the copying is still
    // kept, as the rename at the end then fails.
    if (QFileInfo::exists(paths.destination))
        return failure(NLE_INVALID_ARG, QStringLiteral("%1 exists already").arg(paths.destination));
    if (DvdScrambling::isScrambled(paths.source))
        return failure(NLE_FORMAT_ERROR, QStringLiteral("the title is copy-protected"));
    return {};
}

Outcome repairInto(const Paths& paths, const Deadline& deadline)
{
    if (Outcome checked = checkSource(paths); !checked.ok())
        return checked;
    const QString& destination = paths.destination;
    // The copy is written under a temporary name beside the destination (removed unless it
    // becomes the destination) and renamed once checked; a rename never replaces a file.
    QTemporaryFile partial(QFileInfo(destination).absolutePath() + QStringLiteral("/.repair-XXXXXX.vob"));
    // Opening creates the file and settles its name; before that fileName() is empty.
    if (!partial.open())
        return failure(NLE_FILE_ERROR,
                       QStringLiteral("nothing can be written in %1").arg(QFileInfo(destination).path()));
    partial.close();
    // Declared after `partial`, so it is destroyed first and lets go of the copy before the
    // temporary file is removed.
    Remux remux(deadline);
    Outcome step = remux.openSource(paths.source);
    if (step.ok())
        step = remux.openCopy(partial.fileName());
    if (step.ok())
        step = remux.copyPackets();
    if (step.ok())
        step = checkCopy(partial.fileName(), remux.copiedSeconds());
    // An interrupted FFmpeg call fails with a reason of its own, so the deadline is asked first to
    // give the real one.
    if (!step.ok())
        return deadline.passed() ? stopped() : step;
    // `partial` still has the old name afterwards, so its removal on return does not touch the
    // renamed copy.
    if (!QFile::rename(partial.fileName(), destination))
        return failure(NLE_FILE_ERROR, QStringLiteral("the copy cannot be named %1").arg(destination));
    return {};
}

}  // namespace

int32_t repair(const Paths& paths, std::chrono::milliseconds timeLimit, const std::atomic<bool>* stop, QString* error)
{
    // Fixed once on entry, so the limit covers opening and copying together, not each step anew.
    const Deadline deadline{std::chrono::steady_clock::now() + timeLimit, stop};
    const Outcome outcome = repairInto(paths, deadline);
    // On success the reason is empty, so an older message in `error` is cleared.
    if (error)
        *error = outcome.why;
    return outcome.code;
}

}  // namespace engine::VobRepair
