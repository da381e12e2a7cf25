// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/MovieFile.h"
#include "recording/RecordingError.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct SwsContext;

namespace recording {

// Writes one recording on a thread of its own. The capture threads push pictures and sound
// with their capture-clock times; the writer places them in the movie by those times,
// counted from the recording's start: a late picture holds the one before, missing sound
// becomes silence and surplus sound is dropped, so pictures and sound stay in step whatever
// device each comes from. A stop drains: what the devices still held at the stop is written
// too. Pictures are scaled as they are pushed; when encoding falls more than a second behind,
// new pictures are dropped rather than piling up.
class MovieFileWriter {
public:
    // The longest a drain waits for a device's buffered sound and pictures.
    static constexpr int64_t kMaxDrainUs = 3'000'000;

    // Sent on the writing thread, in this order.
    struct Reports {
        std::function<void()> started;                                       // the header is written
        std::function<void(double seconds)> progress;                        // above 0, at most 10 a second
        std::function<void(const std::optional<RecordingError>&)> finished;  // the file is closed
    };

    MovieFileWriter(const QString& path, const MovieFormat& format, int64_t startClockUs, Reports reports);
    // Finishes the movie now when it was not finished, and waits for the writing thread.
    ~MovieFileWriter();
    MovieFileWriter(const MovieFileWriter&) = delete;
    MovieFileWriter& operator=(const MovieFileWriter&) = delete;

    // Starts the writing thread, which opens the file.
    void start();
    // Any thread; ignored once the movie is finishing.
    void pushPicture(const AVFrame& picture, int64_t clockUs);
    void pushSound(const AVFrame& sound, int64_t clockUs);
    // Blocks while a second of pictures waits to be encoded (or until the movie finishes): for
    // sources that can wait, such as files and generated pictures, so that none is dropped.
    void waitForRoom();
    // Ends the movie at `endClockUs` once what was taken before that time has come in: pushes
    // go on until every medium has delivered something taken at or after it (the device's
    // buffers drained), or for at most kMaxDrainUs; then the movie is finished at that time.
    void drainUntil(int64_t endClockUs);
    // Ends the movie now, at `endClockUs` (at the end a drain set, when one runs): what was
    // pushed is written, the sound is filled up to that time and the file is closed. With
    // `error`, the finish report carries it (the file is still finished properly). Later pushes
    // are ignored; a second call changes nothing.
    void finish(int64_t endClockUs, std::optional<RecordingError::Code> error = std::nullopt);
    // Waits until the file is closed and the finish report sent.
    void join();

    const QString& path() const { return _path; }
    int64_t picturesWritten() const { return _picturesWritten; }
    int64_t picturesDropped() const { return _picturesDropped; }
    int64_t soundSamplesWritten() const { return _soundSamplesWritten; }

private:
    struct Item {
        engine::FFmpegFrame frame;
        int64_t clockUs = 0;
        bool picture = false;
    };

    void run();
    std::optional<RecordingError::Code> writeUntilFinished();
    engine::FFmpegFrame scaled(const AVFrame& picture);
    void enqueue(Item item);
    bool isQueueFull() const;
    // Under the mutex: a medium's pushes reached `clockUs`.
    void reach(int64_t& reachedUs, int64_t clockUs);
    // Under the mutex: whether every medium has delivered something taken at or after the
    // drain's end.
    bool isDrained() const;
    // Under the mutex: a drain that is over (drained, or waited long enough) becomes a finish.
    void endDrainWhenOver();
    bool place(Item& item, std::optional<int64_t> endUs);
    bool placePicture(engine::FFmpegFrame frame, int64_t clockUs, std::optional<int64_t> endUs);
    bool placeSound(const AVFrame& sound, int64_t clockUs, std::optional<int64_t> endUs);
    bool completeUntil(int64_t endUs);
    void reportProgress();
    bool enoughFreeSpace() const;

    const QString _path;
    const MovieFormat _format;
    const int64_t _startUs;
    const Reports _reports;
    const QSize _pictureSize;

    std::mutex _mutex;  // guards the queue and the finish request
    std::condition_variable _wake;
    std::condition_variable _room;
    std::deque<Item> _queue;
    int _queuedPictures = 0;
    bool _finishing = false;
    bool _draining = false;
    int64_t _endUs = 0;
    std::chrono::steady_clock::time_point _drainDeadline;
    // How far each medium's pushes have reached on the capture clock.
    int64_t _picturesReachedUs = INT64_MIN;
    int64_t _soundReachedUs = INT64_MIN;
    std::optional<RecordingError::Code> _requestedError;

    std::mutex _scaleMutex;
    SwsContext* _scaler = nullptr;

    // The writing thread's own.
    MovieFile _file;
    engine::FFmpegFrame _lastPicture;
    int64_t _lastPictureNumber = -1;
    int64_t _lastProgressUs = 0;

    std::atomic<int64_t> _picturesWritten = 0;
    std::atomic<int64_t> _picturesDropped = 0;
    std::atomic<int64_t> _soundSamplesWritten = 0;
    std::thread _thread;
};

}  // namespace recording
