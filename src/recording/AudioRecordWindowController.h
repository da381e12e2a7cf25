// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/RecordingWindow.h"

#include <QTimer>

class CustomPopUpButton;

namespace recording {

struct CaptureDevice;
class RecordingDeviceMenu;

// The modal "Voice Over" window: a microphone menu, a Record/Stop switch that counts 3, 2, 1
// down before the recording starts, the elapsed time and Done. Without a microphone the menu
// reads "No microphone" and Record is off. It drives a sound-only capture
// engine, so every recording is a new movie under "<Movies>/Dravonix Video Editor/Audio"; the
// delegate starts the muted timeline, grows the recording bar and finally places the file on
// the record track. The microphone is remembered by name ("RecordAudioSelectedDevice").
class AudioRecordWindowController : public RecordingWindow {
    Q_OBJECT

public:
    static constexpr QSize kSize{400, 180};
    // A French interface moves the caption and the menu right by this many points.
    static constexpr int kFrenchShift = 20;
    // The countdown: its first digit after kFirstTickMs, then a tick every kTickMs; the
    // recording starts at the fifth tick.
    static constexpr int kFirstTickMs = 100;
    static constexpr int kTickMs = 1000;

    explicit AudioRecordWindowController(CaptureDeviceProvider* provider = nullptr, QWidget* parent = nullptr);

    QLabel* captionField() const { return _audioRecordTitle; }
    CustomPopUpButton* devicePopUpButton() const { return _devicePopUpButton; }
    QLabel* countdownView() const { return _imageView; }
    bool isCountingDown() const { return _timer.isActive(); }
    // The countdown's step, 0 to 4.
    int readyTimeCount() const { return _readyTimeCount; }

    // The Record switch: on counts down, then records; off stops the recording.
    void clickRecordAudioAction(bool on);

protected:
    void recordingStarted(const QString& path) override;
    void recordingProgressed(double seconds, const QString& path) override;
    void recordingEnded() override;
    void handOn(const QString& path) override;
    void resetRecordingDevices() override;
    void stopCounting() override;
    // Not while counting down.
    bool canStartRecording() const override;
    QString errorLogLine() const override { return QStringLiteral(" recording audio error .."); }

private:
    void layOut();
    void initRecordingDevices();
    void follow(const std::optional<CaptureDevice>& microphone);
    void startRecordTimer();
    void readyRecordAudio();
    // Record and the menu follow the countdown, the recording and the microphones there are.
    void refreshControls();
    // The menu works while it has microphones and nothing counts down or records.
    void refreshDeviceMenu();

    QLabel* _audioRecordTitle;
    CustomPopUpButton* _devicePopUpButton;
    QLabel* _imageView;
    RecordingDeviceMenu* _devices;
    QTimer _timer;
    int _readyTimeCount = 0;
};

}  // namespace recording
