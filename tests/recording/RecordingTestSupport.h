// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureDevice.h"
#include "recording/MediaRecordDelegate.h"
#include "recording/RecordingWindowDelegate.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace recording {
class MediaRecord;
}

namespace recordingtest {

// Generated devices that stand in for hardware: FFmpeg's lavfi sources, paced in real time.
recording::CaptureDevice camera(const QString& name = QStringLiteral("Test Camera"));          // 320x240, 25 fps
recording::CaptureDevice microphone(const QString& name = QStringLiteral("Test Microphone"));  // 44.1 kHz mono
recording::CaptureDevice camcorder(
    const QString& name = QStringLiteral("Test Camcorder"));  // 320x180 with 48 kHz sound
// A microphone of its own sound (`frequency` Hz), for lists of several with the same name.
recording::CaptureDevice microphoneAt(int frequency, const QString& name);
// A camera whose pictures end after `seconds`, as if it were unplugged.
recording::CaptureDevice endingCamera(double seconds);
// A device that cannot be opened, as a busy one.
recording::CaptureDevice busyCamera();

// Everything the engine reported, with whether each report came on the main thread.
class DelegateSpy : public recording::MediaRecordDelegate {
public:
    DelegateSpy() { _clock.start(); }
    void recordingDevicesDidChanged() override;
    void startRecordingVideoToOutputFile(const QUrl& file) override;
    void recordingVideoProgress(double seconds) override;
    void finishRecordingVideoForError(const std::optional<recording::RecordingError>& error) override;

    int devicesChanged = 0;
    QStringList started;
    // Milliseconds since the spy was made: of the last start and the last finish report.
    qint64 startedAtMs = 0;
    qint64 finishedAtMs = 0;
    std::vector<double> progress;
    std::vector<std::optional<recording::RecordingError>> finished;
    bool allOnMainThread = true;

private:
    void note();
    QElapsedTimer _clock;
};

// A stand-in for the main window: what the recording windows told it; starts and finished
// files also in order as lines "start <path>", "audio <path>", "video <path>" of `events`,
// which may be shared with other observers to see what came first.
class HostSpy : public recording::RecordingWindowDelegate {
public:
    explicit HostSpy(QStringList* events = nullptr) : _events(events) {}
    void startAudioRecordingToOutputFile(const QString& path, int64_t startClockUs) override;
    void recordingAudioProgress(qint64 milliseconds, const QString& path) override;
    void finishRecordingAudioToOutputFile(const QString& path) override;
    void finishRecordingVideoToOutputFile(const QString& path) override;

    QStringList audioStarted, audioFinished, videoFinished;
    std::vector<int64_t> audioStartClocksUs;
    std::vector<qint64> progress;
    QStringList& events() { return _events ? *_events : _own; }

private:
    QStringList _own;
    QStringList* _events = nullptr;
};

// Records for about `milliseconds` (and at least until the start report) and waits for the
// end report; the path of the recording (empty when it did not start) and how long it was
// asked to record, in seconds.
struct Recorded {
    QString path;
    double seconds = 0;
};
Recorded recordFor(recording::MediaRecord& engine, DelegateSpy& spy, int milliseconds);

// A movie read back with FFmpeg: each stream's codec name and length in seconds.
struct ReadStream {
    QString codec;
    double seconds = 0;
};
std::vector<ReadStream> readMovie(const QString& path);
QStringList codecsOf(const std::vector<ReadStream>& streams);

// The sound of a movie, its first channel at 48 kHz, from the movie's time 0 on (as a player
// plays it: the encoder's priming left out).
std::vector<float> soundOf(const QString& path);
// Where beeps begin in 48 kHz `sound`, in seconds: a sample above a fifth of full scale after at
// least 0.1 s below it.
std::vector<double> beepStarts(const std::vector<float>& sound);

// "<Movies>/Dravonix Video Editor/<name>" of the test's private home.
QString recordingFolder(const QString& name);
// The names of the movies in that folder.
QStringList moviesIn(const QString& folder);

}  // namespace recordingtest
