// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureDevice.h"
#include "recording/MediaRecordDelegate.h"

#include <QObject>
#include <QSize>
#include <QTimer>

#include <memory>

namespace recording {

class CaptureDeviceProvider;
class CaptureView;
class MediaRecord;
class VideoRecordDelegate;

// A self-contained camera recorder: a camera and a microphone chosen by their display names,
// recorded into a file its owner names, the pictures at most kDefaultVideoSize unless told
// otherwise. It runs on the capture engine (MediaRecord); an input whose device goes away is
// closed, and a recording it interrupts is reported in an alert (platform::DialogService).
// Reports go to the delegate on the main thread. Main thread only.
class VideoRecord : public QObject, private MediaRecordDelegate {
    Q_OBJECT

public:
    static constexpr QSize kDefaultVideoSize{960, 540};
    // A recording starts this long after it is asked for.
    static constexpr int kStartDelayMs = 800;
    static constexpr int kDisconnectAlertDelayMs = 300;

    // Selects the last microphone and the first camera.
    explicit VideoRecord(CaptureDeviceProvider* provider = nullptr, QObject* parent = nullptr);
    ~VideoRecord() override;

    void setDelegate(VideoRecordDelegate* delegate) { _delegate = delegate; }
    VideoRecordDelegate* delegate() const { return _delegate; }

    // Selects the device of that name (true at once when it is selected already): a recording
    // stops, the old input of that kind closes and the named device opens. False when there is
    // no such device or it cannot be used (a microphone beside a camcorder).
    bool setSelectedAudioInputDeviceName(const QString& name);
    bool setSelectedVideoInputDeviceName(const QString& name);
    // Empty without an input.
    QString selectedAudioInputDeviceName() const;
    QString selectedVideoInputDeviceName() const;
    QList<CaptureDevice> audioInputDevices() const;
    QList<CaptureDevice> videoInputDevices() const;

    // The largest picture recorded from now on.
    void setVideoSize(const QSize& size);
    QSize videoSize() const;
    void setCaptureView(CaptureView* view);

    // Records into `path` kStartDelayMs from now.
    void startVideoRecordToOutputFile(const QString& path);
    // Stops a recording, or a start that is still waiting.
    void stopVideoRecord();
    bool isVideoRecording() const;
    // Stop recording and close the camera / the microphone.
    void disableVideoRecord();
    void disableAudioRecord();

private:
    bool selectByName(bool video, const QString& name);
    void recordingDevicesDidChanged() override;
    void startRecordingVideoToOutputFile(const QUrl& file) override;
    void recordingVideoProgress(double seconds) override;
    void finishRecordingVideoForError(const std::optional<RecordingError>& error) override;

    std::unique_ptr<MediaRecord> _engine;
    VideoRecordDelegate* _delegate = nullptr;
    QTimer _startTimer;
    QString _pendingPath;
    bool _recording = false;
};

}  // namespace recording
