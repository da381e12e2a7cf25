// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/RecordingWindow.h"

class CustomPopUpButton;

namespace recording {

struct CaptureDevice;
class CaptureView;
class RecordingDeviceMenu;

// The modal "Video Recording" window: the live camera picture, a camera menu and a
// microphone menu, a Record/Stop switch (no countdown), the elapsed time and OK. Each
// recording is a new movie under "<Movies>/Dravonix Video Editor/Record" that the delegate
// imports into the media library; several can be made in one opening. The devices are
// remembered by name ("RecordVideoSelectedDevice", and "RecordAudioSelectedDevice" shared with
// the voice-over window). Without a camera the picture reads "No camera found"; without any
// device Record is off.
class RecordVideoWindowController : public RecordingWindow {
    Q_OBJECT

public:
    static constexpr QSize kSize{640, 520};

    // How an interface language moves the controls, in points.
    struct LanguageOffsets {
        int cameraCaptionWidth = 0;
        int cameraMenuX = 0;
        int microphoneCaptionX = 0;
        int microphoneCaptionWidth = 0;
        int recordX = 0;
        int timeX = 0;
    };
    // Portuguese, Spanish and Italian, then Japanese; nothing for other languages.
    static LanguageOffsets offsetsForLanguage(const QString& language);

    explicit RecordVideoWindowController(CaptureDeviceProvider* provider = nullptr, QWidget* parent = nullptr);

    CaptureView* captureView() const { return _captureView; }
    QLabel* videoDeviceField() const { return _videoDeviceField; }
    QLabel* audioDeviceField() const { return _audioDeviceField; }
    CustomPopUpButton* videoDevicesButton() const { return _videoDevicesBtn; }
    CustomPopUpButton* audioDevicesButton() const { return _audioDevicesBtn; }

    // The Record switch: on records at once, off stops.
    void clickRecordVideo(bool on);

protected:
    void recordingStarted(const QString& path) override;
    void recordingEnded() override;
    void handOn(const QString& path) override;
    void resetRecordingDevices() override;
    QString errorLogLine() const override { return QStringLiteral(" recording error .."); }

private:
    void layOut();
    void initRecordingDevices();
    void followCamera(const std::optional<CaptureDevice>& camera);
    void followMicrophone(const std::optional<CaptureDevice>& microphone);
    // A menu works when `enabled` and it has devices.
    void setMenusEnabled(bool enabled);
    // The menus and the picture's "No camera found" after the devices changed.
    void refreshDevices();

    CaptureView* _captureView;
    QLabel* _videoDeviceField;
    QLabel* _audioDeviceField;
    CustomPopUpButton* _videoDevicesBtn;
    CustomPopUpButton* _audioDevicesBtn;
    RecordingDeviceMenu* _cameras;
    RecordingDeviceMenu* _microphones;
};

}  // namespace recording
