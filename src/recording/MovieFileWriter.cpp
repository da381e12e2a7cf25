// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/MovieFileWriter.h"

#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "recording/DeviceClock.h"
#include "recording/SoundClock.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <climits>

extern "C" {
#include <libswscale/swscale.h>
}

namespace recording {
namespace {

// Encoding may fall this far behind before new pictures are dropped.
constexpr int64_t kMaxQueuedUs = 1'000'000;
// Sound that lands this close to where the last sound ended simply follows it (a device's
// stamps waver by a little); further off, silence fills the gap or the overlap is dropped.
constexpr int64_t kSoundSlackSamples = MovieFile::kSoundRate / 100;
// Progress reports and free-space checks.
constexpr int64_t kProgressIntervalUs = 100'000;
constexpr auto kSpaceCheckInterval = std::chrono::seconds(1);
// A recording stops while this much room is left, so that the file can still be completed.
constexpr qint64 kReservedBytes = 64LL * 1024 * 1024;
// How long the writing thread waits for something to do before it looks at the free space.
constexpr auto kIdleWait = std::chrono::milliseconds(200);

// Rounds to the nearest sample: 10,000 us are 480 samples. Times before the recording's start come
// in as negative numbers and stay negative.
int64_t microsecondsToSamples(int64_t us)
{
    return av_rescale(us, MovieFile::kSoundRate, 1'000'000);
}

}  // namespace

MovieFileWriter::MovieFileWriter(const QString& path, const MovieFormat& format, int64_t startClockUs, Reports reports)
    : _path(path), _format(format), _startUs(startClockUs), _reports(std::move(reports)),
      _pictureSize(MovieFile::pictureSizeFor(format.pictureSize))
{
}

// The finish must precede the join, because the writing thread leaves its loop only on a finish,
// an error or a drain that is over. Pushes must have ended by now: they use this object, the
// scaler included, on their callers' threads.
MovieFileWriter::~MovieFileWriter()
{
    finish(DeviceClock::now());
    join();
    sws_freeContext(_scaler);
}

void MovieFileWriter::start()
{
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (!_thread.joinable())
        _thread = std::thread([this] { run(); });
}

void MovieFileWriter::join()
{
    if (_thread.joinable())
        _thread.join();
}

void MovieFileWriter::pushPicture(const AVFrame& picture, int64_t clockUs)
{
    if (!_format.pictures)
        return;
    {
        // Looked at before scaling, so that a picture that will not be queued costs no scaling.
        // The lock is given up while scaling, which is why enqueue() checks the state again.
        std::lock_guard guard(_mutex);
        if (_finishing)
            return;
        if (_draining && clockUs >= _endUs) {
            // Taken after the end: it only tells the drain that pictures came that far.
            reach(_picturesReachedUs, clockUs);
            return;
        }
        if (isQueueFull()) {
            ++_picturesDropped;
            return;
        }
    }
    if (engine::FFmpegFrame frame = scaled(picture))
        enqueue({std::move(frame), clockUs, true});
}

void MovieFileWriter::pushSound(const AVFrame& sound, int64_t clockUs)
{
    // The clone is a new reference to the sound's buffers. Sound is not held to the queue limit,
    // since only pictures count towards it.
    if (_format.sound)
        enqueue({engine::FFmpegFrame(av_frame_clone(&sound)), clockUs, false});
}

bool MovieFileWriter::isQueueFull() const
{
    // The limit is a count of pictures at the nominal rate: 25 at 25 a second, 30 at 30000/1001.
    return _queuedPictures * 1'000'000 >= kMaxQueuedUs * av_q2d(_format.frameRate);
}

void MovieFileWriter::waitForRoom()
{
    std::unique_lock lock(_mutex);
    // The finish is part of the condition because the queue may never be emptied again after it,
    // and the source would sleep on.
    _room.wait(lock, [this] { return _finishing || !isQueueFull(); });
}

void MovieFileWriter::enqueue(Item item)
{
    // A sound frame that could not be cloned arrives here as null.
    if (!item.frame)
        return;
    {
        std::lock_guard guard(_mutex);
        if (_finishing)
            return;
        // A picture is taken at one moment, but sound reaches as far as its last sample: 480
        // samples stamped 1,000,000 us reach 1,010,000 us.
        const int64_t reached = item.picture ? item.clockUs : item.clockUs + SoundClock::lengthUs(*item.frame);
        // Noted before the item may be discarded below, because an item from after the end is what
        // shows that its medium has drained.
        reach(item.picture ? _picturesReachedUs : _soundReachedUs, reached);
        if (_draining && item.clockUs >= _endUs)
            return;
        _queuedPictures += item.picture ? 1 : 0;
        _queue.push_back(std::move(item));
    }
    _wake.notify_one();
}

void MovieFileWriter::reach(int64_t& reachedUs, int64_t clockUs)
{
    // The furthest time counts, so a push that comes in out of order does not move the mark back.
    reachedUs = std::max(reachedUs, clockUs);
    if (_draining)
        _wake.notify_one();
}

// A medium the format lacks counts as drained. One that has delivered nothing still stands at
// INT64_MIN and holds the drain open until the deadline.
bool MovieFileWriter::isDrained() const
{
    return (!_format.pictures || _picturesReachedUs >= _endUs) && (!_format.sound || _soundReachedUs >= _endUs);
}

// Runs on the writing thread once per round. As that thread wakes at least every kIdleWait when
// idle, a silent device ends the drain soon after its deadline, without a push to trigger it.
void MovieFileWriter::endDrainWhenOver()
{
    if (!_draining || _finishing)
        return;
    const bool drained = isDrained();
    if (!drained && std::chrono::steady_clock::now() < _drainDeadline)
        return;
    if (!drained)
        WriteLog(
            QStringLiteral("Recording to %1: the devices did not deliver what they took before the stop").arg(_path));
    _finishing = true;
}

// Runs on the pushing thread and returns a new frame, which the queue then owns; an empty one
// means the picture is left out.
engine::FFmpegFrame MovieFileWriter::scaled(const AVFrame& picture)
{
    engine::FFmpegFrame frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = _pictureSize.width();
    frame->height = _pictureSize.height();
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    // The scaling context cannot serve two threads at once. It has a mutex of its own so that
    // scaling does not hold up the queue.
    std::lock_guard guard(_scaleMutex);
    // Keeps the context while size and format stay the same and replaces it when they change, so a
    // source may change its picture size during a recording.
    _scaler = sws_getCachedContext(_scaler, picture.width, picture.height, AVPixelFormat(picture.format), frame->width,
                                   frame->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!_scaler
        || sws_scale(_scaler, picture.data, picture.linesize, 0, picture.height, frame->data, frame->linesize) <= 0)
        return {};
    return frame;
}

void MovieFileWriter::drainUntil(int64_t endClockUs)
{
    {
        std::lock_guard guard(_mutex);
        // The first end stands: a later drain, or one after a finish, changes nothing.
        if (_finishing || _draining)
            return;
        _draining = true;
        _endUs = endClockUs;
        _drainDeadline = std::chrono::steady_clock::now() + std::chrono::microseconds(kMaxDrainUs);
    }
    // The pushes may have passed the end already, so the writing thread has to look again even if
    // nothing more comes in.
    _wake.notify_one();
}

void MovieFileWriter::finish(int64_t endClockUs, std::optional<RecordingError::Code> error)
{
    {
        std::lock_guard guard(_mutex);
        if (_finishing)
            return;
        _finishing = true;
        // Items from after the drain's end have been discarded since it was set, so a finish that
        // cuts the drain short keeps that end.
        if (!_draining)
            _endUs = endClockUs;
        _requestedError = error;
    }
    _wake.notify_one();
    _room.notify_all();
}

void MovieFileWriter::run()
{
    if (const auto failed = _file.open(_path, _format)) {
        {
            std::lock_guard guard(_mutex);
            // Set here as well as in finish(), so that pushes stop filling a queue nobody empties
            // and waitForRoom() returns.
            _finishing = true;
            _queue.clear();
        }
        _room.notify_all();
        _file.close();
        QFile::remove(_path);
        _reports.finished(RecordingError::make(*failed, false));
        return;
    }
    WriteLog(QStringLiteral("Did start recording to %1").arg(_path));
    _reports.started();

    std::optional<RecordingError::Code> error = writeUntilFinished();
    // Closed after an error too, since the trailer is what may make the part already written
    // playable.
    const bool complete = _file.close();
    const bool recorded = _picturesWritten > 0 || _soundSamplesWritten > 0;
    if (!recorded)
        QFile::remove(_path);
    // An error from the writing loop takes precedence: a full disk is reported as such even when
    // nothing was recorded.
    if (!error && !recorded)
        error = RecordingError::NothingRecorded;
    else if (!error && !complete)
        error = RecordingError::WriteFailed;
    WriteLog(QStringLiteral("Did finish recording to %1").arg(_path));
    // The second argument is true only when the file was completed and holds something.
    _reports.finished(error ? std::optional(RecordingError::make(*error, complete && recorded)) : std::nullopt);
}

std::optional<RecordingError::Code> MovieFileWriter::writeUntilFinished()
{
    auto nextSpaceCheck = std::chrono::steady_clock::now();
    for (;;) {
        std::deque<Item> items;
        std::optional<int64_t> endUs;
        bool finishing = false;
        std::optional<RecordingError::Code> requested;
        {
            std::unique_lock lock(_mutex);
            // The timeout matters as much as the condition: free space and the drain's deadline
            // are checked even when no item arrives.
            _wake.wait_for(lock, kIdleWait,
                           [this] { return !_queue.empty() || _finishing || (_draining && isDrained()); });
            // Taking the whole queue at once lets the encoding below run without the lock. The
            // drain is judged under the same lock, so when it turns into a finish no accepted item
            // is left behind.
            items.swap(_queue);
            _queuedPictures = 0;
            endDrainWhenOver();
            finishing = _finishing;
            if (_finishing || _draining)
                endUs = _endUs;
            requested = _requestedError;
        }
        _room.notify_all();
        for (Item& item : items) {
            if (!place(item, endUs))
                return RecordingError::WriteFailed;
        }
        reportProgress();
        // Only after the last items are placed is it known how much sound and how many pictures
        // are missing up to the end.
        if (finishing)
            return completeUntil(*endUs) ? requested : RecordingError::WriteFailed;
        if (std::chrono::steady_clock::now() >= nextSpaceCheck) {
            nextSpaceCheck += kSpaceCheckInterval;
            if (!enoughFreeSpace()) {
                WriteLog(QStringLiteral("Recording to %1 stopped: the disk is almost full").arg(_path));
                // Makes later pushes ignored and wakes waiting sources. Returning at once skips
                // completeUntil(), which would write still more to the full disk.
                finish(DeviceClock::now());
                return RecordingError::DiskFull;
            }
        }
    }
}

bool MovieFileWriter::place(Item& item, std::optional<int64_t> endUs)
{
    return item.picture ? placePicture(std::move(item.frame), item.clockUs, endUs)
                        : placeSound(*item.frame, item.clockUs, endUs);
}

bool MovieFileWriter::placePicture(engine::FFmpegFrame frame, int64_t clockUs, std::optional<int64_t> endUs)
{
    const AVRational frameTime = av_inv_q(_format.frameRate);
    if (endUs && clockUs >= *endUs)
        return true;
    // At 25 pictures a second a frame lasts 40,000 us, so a picture taken 130,000 us after the
    // start is 3.25 frames in and gets number 3.
    int64_t number = av_rescale_q_rnd(clockUs - _startUs, AV_TIME_BASE_Q, frameTime, AV_ROUND_NEAR_INF);
    if (_lastPictureNumber < 0) {
        // The first picture is shown from the start; one taken well before it is stale.
        if (number < -1)
            return true;
        number = 0;
    } else if (number <= _lastPictureNumber) {
        // Frame numbers must rise, so of two pictures that round to the same frame the first
        // stays.
        ++_picturesDropped;
        return true;
    }
    if (!_file.writePicture(*frame, number))
        return false;
    _lastPictureNumber = number;
    // Kept so that completeUntil() can repeat it up to the end.
    _lastPicture = std::move(frame);
    ++_picturesWritten;
    return true;
}

bool MovieFileWriter::placeSound(const AVFrame& sound, int64_t clockUs, std::optional<int64_t> endUs)
{
    // Nothing, not even silence, goes past the end.
    const int64_t limit = endUs ? microsecondsToSamples(*endUs - _startUs) : INT64_MAX;
    const int64_t position = std::min(microsecondsToSamples(clockUs - _startUs), limit);
    const int64_t end = _file.soundSamples();
    // The first sound is placed exactly: what was taken before the start is left out.
    const int64_t slack = end > 0 ? kSoundSlackSamples : 0;
    int64_t skipped = 0;
    // With 48,000 samples written, sound due at 48,240 is within the slack and simply follows.
    // Sound due at 48,960 gets 960 samples of silence first, and sound due at 47,040 loses its
    // first 960.
    if (position > end + slack) {
        if (!_file.appendSilence(position - end))
            return false;
    } else if (position < end - slack) {
        skipped = end - position;
    }
    // The length is read again because silence may just have been added. The count is zero or less
    // when the whole frame overlaps earlier sound or the end is reached.
    const int64_t count = std::min(sound.nb_samples - skipped, limit - _file.soundSamples());
    if (count <= 0)
        return true;
    if (!_file.appendSound(sound, {.offset = int(skipped), .count = int(count)}))
        return false;
    _soundSamplesWritten = _file.soundSamples();
    return true;
}

// Brings both media to the same end. Without any picture there is nothing to repeat, and only the
// sound is filled up.
bool MovieFileWriter::completeUntil(int64_t endUs)
{
    if (_format.sound) {
        const int64_t missing = microsecondsToSamples(endUs - _startUs) - _file.soundSamples();
        if (missing > 0 && !_file.appendSilence(missing))
            return false;
        _soundSamplesWritten = _file.soundSamples();
    }
    if (_lastPicture) {
        // The last picture lasts until the end, repeated frame by frame: a movie's last picture
        // lasts one frame, whatever gap came before it.
        const int64_t last =
            av_rescale_q_rnd(endUs - _startUs, AV_TIME_BASE_Q, av_inv_q(_format.frameRate), AV_ROUND_NEAR_INF) - 1;
        // An end 10 s after the start at 25 pictures a second makes 249 the last frame; if the
        // last picture was 240, it is written nine more times.
        while (_lastPictureNumber < last) {
            if (!_file.writePicture(*_lastPicture, _lastPictureNumber + 1))
                return false;
            ++_lastPictureNumber;
        }
    }
    return true;
}

void MovieFileWriter::reportProgress()
{
    // The number starts at -1, which gives a length of 0 before the first picture.
    const double pictures = (_lastPictureNumber + 1) * av_q2d(av_inv_q(_format.frameRate));
    const double sound = double(_file.soundSamples()) / MovieFile::kSoundRate;
    const double seconds = std::max(pictures, sound);
    const int64_t now = DeviceClock::now();
    if (seconds <= 0 || now - _lastProgressUs < kProgressIntervalUs)
        return;
    _lastProgressUs = now;
    _reports.progress(seconds);
}

bool MovieFileWriter::enoughFreeSpace() const
{
    const std::optional<qint64> free = freeSpaceForPath(QFileInfo(_path).path());
    // Free space that cannot be determined does not stop the recording.
    return !free || *free >= kReservedBytes;
}

}  // namespace recording
