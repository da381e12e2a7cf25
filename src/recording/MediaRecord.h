// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureDevice.h"
#include "recording/CaptureSession.h"
#include "recording/RecordingError.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <map>
#include <memory>
#include <optional>

namespace recording {

class CaptureDeviceProvider;
class CaptureView;
class MediaRecordDelegate;
class MovieFileWriter;

// The capture engine behind the recording windows. It keeps the lists of cameras (camcorders,
// which deliver pictures and sound in one stream, after them) and microphones current while
// devices come and go, opens the devices a window selects and reads them while the engine
// lives, shows the camera's picture in a CaptureView, and records QuickTime movies (H.264 and
// AAC) named by the time they start, under "<Movies>/Dravonix Video Editor/Record" (or
// ".../Audio" for sound only). Start, progress and end of a recording go to the delegate on
// the main thread. Everything but isRecording() belongs to the main thread.
class MediaRecord : public QObject {
    Q_OBJECT

public:
    // Lists the devices, selects the first camera and the first microphone and starts the
    // session. Without a provider the system's devices are used.
    explicit MediaRecord(CaptureDeviceProvider* provider = nullptr, QObject* parent = nullptr);
    // Ends a recording in progress properly and waits for every thread.
    ~MediaRecord() override;

    void setDelegate(MediaRecordDelegate* delegate) { _delegate = delegate; }
    MediaRecordDelegate* delegate() const { return _delegate; }
    // Recordings go to the audio folder instead of the record folder.
    void setIsOnlyAudio(bool onlyAudio) { _isOnlyAudio = onlyAudio; }
    bool isOnlyAudio() const { return _isOnlyAudio; }

    // The live picture is shown in `view` from now on (while it lives); null is ignored.
    void setCaptureView(CaptureView* view);

    // Cameras, then camcorders; microphones. Built on first use.
    QList<CaptureDevice> videoDevices();
    QList<CaptureDevice> audioDevices();
    // Lists the devices again, deselects a selected device that is gone (ending a recording
    // it fed with an error) and tells the delegate.
    void refreshDevices();

    // Opens the device (none: only closes the current one) and makes it the session's input.
    // A device that cannot be opened, or that stops delivering, leaves no input but stays
    // chosen: a recording tries it again and, when it still cannot be opened, is refused with
    // the reason. A device that stops delivering during a recording ends it at once, with an
    // error naming the device; what was recorded until then is kept. A camcorder
    // deselects the microphone, so that its own sound is recorded, and no microphone can be
    // selected beside it.
    void setSelectedVideoDevice(const std::optional<CaptureDevice>& device);
    void setSelectedAudioDevice(const std::optional<CaptureDevice>& device);
    std::optional<CaptureDevice> selectedVideoDevice() const;
    std::optional<CaptureDevice> selectedAudioDevice() const;
    bool hasRecordingDevice() const;
    // A device is chosen, opened or not: a recording can be asked for.
    bool hasChosenDevice() const;
    bool selectedVideoDeviceProvidesAudio() const;

    // Any thread: whether a recording has a file (from setRecording(true) until
    // setRecording(false) or its end).
    bool isRecording() const { return _isRecording; }
    // Starts a new recording, or stops the current one; a request equal to isRecording() does
    // nothing. A recording starts now: its file's time 0 is this moment on the capture clock,
    // and everything is placed by when the devices took it. A stop ends the file now too, but
    // the file is finished (and the finish report sent) once the devices have delivered what
    // they took until the stop, at most MovieFileWriter::kMaxDrainUs later.
    void setRecording(bool recording);
    // Starts a new recording into `path` (its folder made, a file there replaced) instead of a
    // file named by the time; nothing while recording.
    void startRecordingToFile(const QString& path);
    // Recordings' pictures fit in `size`, the aspect kept and never enlarged; an empty size
    // leaves them at the camera's (HD 720 at most).
    void setMaximumPictureSize(const QSize& size) { _maximumPictureSize = size; }
    QSize maximumPictureSize() const { return _maximumPictureSize; }

    // The moment on the capture clock (DeviceClock::now) that is time 0 of the file whose start
    // was reported last: read while the delegate hears of the start.
    int64_t startedRecordingClockUs() const { return _startedClockUs; }

    // Stops a recording, deselects both devices, stops the session and waits until every
    // recording's file is closed.
    void closeRecording();

    // One line per stream of the camera, then of the microphone, each ending in "\n"; empty
    // without an input.
    QString mediaFormatSummary() const;

signals:
    void selectedVideoDeviceChanged();
    void selectedAudioDeviceChanged();
    void mediaFormatSummaryChanged();

private:
    // A chosen device that could not be opened, and why.
    struct UnopenedDevice {
        CaptureDevice device;
        QString reason;
    };

    void buildDeviceLists();
    void openInput(CaptureSession::Kind kind, const std::optional<CaptureDevice>& device);
    std::optional<UnopenedDevice>& unopened(CaptureSession::Kind kind)
    {
        return kind == CaptureSession::Kind::Video ? _unopenedVideo : _unopenedAudio;
    }
    // Opens the chosen devices that could not be opened before; the first that still cannot be.
    std::optional<UnopenedDevice> reopenChosenDevices();
    // Recordings that drain what the devices held at their stop end now: nothing more comes.
    void endDrains();
    // Into `chosenPath`, or a file named by the time when it is empty.
    void startRecording(const QString& chosenPath = {});
    // With `lost`, the device gone or silent: the recording ends at once with an error naming it.
    void stopRecording(const std::optional<CaptureDevice>& lost = std::nullopt);
    void refuseRecording(const RecordingError& error);
    QString makeRecordingFile() const;
    static QString makeChosenFile(const QString& path);
    std::optional<CaptureDevice> selectedDevice(CaptureSession::Kind kind) const;
    void inputEnded(const CaptureDevice& device, const QString& reason);
    void recordingStarted(const QString& path, int64_t startClockUs);
    void recordingProgressed(int number, double seconds);
    void recordingFinished(int number, std::optional<RecordingError> error);

    QPointer<CaptureDeviceProvider> _provider;
    std::optional<QList<CaptureDevice>> _videoDevices;
    std::optional<QList<CaptureDevice>> _audioDevices;
    CaptureSession _session;
    std::optional<UnopenedDevice> _unopenedVideo;
    std::optional<UnopenedDevice> _unopenedAudio;
    // The chosen device that left the lists last, and why, until another is opened: a recording
    // asked for without a device names it.
    std::optional<UnopenedDevice> _goneDevice;
    MediaRecordDelegate* _delegate = nullptr;
    bool _isOnlyAudio = false;
    QSize _maximumPictureSize;

    std::atomic<bool> _isRecording = false;
    // Recordings whose files are not closed yet (the current one, _current, and those draining),
    // by number.
    std::map<int, std::shared_ptr<MovieFileWriter>> _recordings;
    int _current = 0;
    int _lastNumber = 0;
    // The names of the devices whose loss ended a recording, by the recording's number.
    std::map<int, QString> _lostDevices;
    int64_t _startedClockUs = 0;
};

}  // namespace recording
