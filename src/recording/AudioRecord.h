// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureDevice.h"
#include "recording/MediaRecordDelegate.h"

#include <QObject>

#include <memory>
#include <optional>

namespace recording {

class AudioRecordDelegate;
class CaptureDeviceProvider;
class MediaRecord;

// A self-contained sound recorder: one microphone, recorded into a file its owner names. It
// runs on the capture engine (MediaRecord, sound only) and keeps a microphone selected while
// devices come and go: the one selected while it remains, else the one named by the user
// default "AudioRecorder_AudioDevice", else the first. Problems are shown as alerts
// (platform::DialogService); reports go to the delegate on the main thread. Main thread only.
class AudioRecord : public QObject, private MediaRecordDelegate {
    Q_OBJECT

public:
    static constexpr int kDisconnectAlertDelayMs = 300;

    explicit AudioRecord(CaptureDeviceProvider* provider = nullptr, QObject* parent = nullptr);
    ~AudioRecord() override;

    void setDelegate(AudioRecordDelegate* delegate) { _delegate = delegate; }
    AudioRecordDelegate* delegate() const { return _delegate; }

    QList<CaptureDevice> audioDevices() const;
    std::optional<CaptureDevice> selectedAudioDevice() const;
    // Stops a recording and opens `device` (none: closes the microphone); its name is
    // remembered. A device that cannot be opened while a recording was running is reported.
    void setSelectedAudioDevice(const std::optional<CaptureDevice>& device);

    // Records into `path`; a recording in progress is stopped first and the new one starts
    // once its file is finished.
    void startWithPath(const QString& path);
    void stop();
    // From startWithPath until the recording's end was reported (its file is set).
    bool isRecording() const { return _willSaveFile; }
    QString outputFilePath() const { return _outputFilePath; }
    bool willSaveFile() const { return _willSaveFile; }
    // Stops, closes the microphone and the session.
    void closeDevice();

private:
    void resetAudioDevice();
    void recordingDevicesDidChanged() override;
    void startRecordingVideoToOutputFile(const QUrl& file) override;
    void recordingVideoProgress(double seconds) override;
    void finishRecordingVideoForError(const std::optional<RecordingError>& error) override;

    std::unique_ptr<MediaRecord> _engine;
    AudioRecordDelegate* _delegate = nullptr;
    std::optional<CaptureDevice> _microphone;
    QString _outputFilePath;
    QString _nextPath;
    double _secondsRecorded = 0;
    bool _willSaveFile = false;
    bool _stopRequested = false;
};

}  // namespace recording
