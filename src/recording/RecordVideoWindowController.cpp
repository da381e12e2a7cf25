// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordVideoWindowController.h"

#include "model/core/SystemHelpers.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "recording/CaptureView.h"
#include "recording/MediaRecord.h"
#include "recording/RecordingDeviceMenu.h"
#include "recording/RecordingWindowDelegate.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/ToolkitAccessibility.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"

#include <QLabel>

namespace recording {
namespace {

using platform::localized;

// Keeps the engine's chosen devices in step with the two menus and turns the Record switch into
// engine requests. A device choice arrives from a menu's deviceChosen signal or as the result of
// filling the menus, at setup or after a device change; both ways end in followCamera and
// followMicrophone, which pass it to the engine. The camera is followed first, because whether it
// brings its own sound decides if the microphone is used at all. The engine's start and finish
// reports come back through the hooks of the base class.
QPixmap editImage(const char* name)
{
    return SlicesManager::defaultManager().sliceNamed(QString::fromLatin1(name), QStringLiteral("EditImage"));
}

}  // namespace

// Matches anywhere in the language name, so "pt-BR" is found by "pt"; the first match wins. The
// values are added to the base positions in layOut.
RecordVideoWindowController::LanguageOffsets RecordVideoWindowController::offsetsForLanguage(const QString& language)
{
    for (const char* code : {"pt", "es", "it"}) {
        if (language.contains(QLatin1String(code)))
            return {40, 40, -40, 40, 20, 20};
    }
    if (language.contains(QLatin1String("ja")))
        return {10, 10, -40, 40, 10, 10};
    return {};
}

// The buttons are declared before the two device menus, so they exist when the menus take them.
// The `false` asks the base class for an engine that is not audio only.
RecordVideoWindowController::RecordVideoWindowController(CaptureDeviceProvider* provider, QWidget* parent)
    : RecordingWindow(provider, false, parent), _captureView(new CaptureView(this)),
      _videoDeviceField(new QLabel(localized("Video Device:"), this)),
      _audioDeviceField(new QLabel(localized("Audio Device:"), this)), _videoDevicesBtn(new CustomPopUpButton(this)),
      _audioDevicesBtn(new CustomPopUpButton(this)),
      _cameras(new RecordingDeviceMenu(_videoDevicesBtn, RecordingDeviceMenu::Devices::Cameras, this)),
      _microphones(new RecordingDeviceMenu(_audioDevicesBtn, RecordingDeviceMenu::Devices::Microphones, this))
{
    layOut();
    for (CustomPopUpButton* menu : {_videoDevicesBtn, _audioDevicesBtn}) {
        menu->setIsCaptureBackground(true);
        menu->setFontSize(11);
    }
    nameByCaption(_videoDevicesBtn, _videoDeviceField);
    nameByCaption(_audioDevicesBtn, _audioDeviceField);
    okButton()->setTitle(localized("OK"));
    recordButton()->setImage(editImage("Video_Record_Button_Normal"));
    recordButton()->setAlternateImage(editImage("Video_Record_Button_Down"));
    recordButton()->setDisabledImage(editImage("Video_Record_Button_Disable"));
    connect(recordButton(), &QAbstractButton::clicked, this, &RecordVideoWindowController::clickRecordVideo);
    // Connected for the user's choices only: filling a menu does not emit deviceChosen, so
    // initRecordingDevices passes on the first choices itself.
    connect(_cameras, &RecordingDeviceMenu::deviceChosen, this,
            [this](const CaptureDevice& camera) { followCamera(camera); });
    connect(_microphones, &RecordingDeviceMenu::deviceChosen, this,
            [this](const CaptureDevice& microphone) { followMicrophone(microphone); });

    engine().setCaptureView(_captureView);
    initRecordingDevices();
    // Comes after initRecordingDevices, since Record is enabled only once the engine has a chosen
    // device.
    refreshRecordButton();
    applyLook(localized("Video Recording"),
              {_videoDeviceField, _audioDeviceField, _videoDevicesBtn, _audioDevicesBtn, timeField()});
}

void RecordVideoWindowController::layOut()
{
    setFixedSize(kSize);
    const LanguageOffsets shift = offsetsForLanguage(firstPreferredLanguage());
    _captureView->setGeometry(20, 20, 600, 338);
    _videoDeviceField->setGeometry(20, 374, 86 + shift.cameraCaptionWidth, 20);
    _videoDevicesBtn->setGeometry(110 + shift.cameraMenuX, 372, 170, 24);
    // A negative shift paired with an equal extra width keeps the right edge in place: 336 + 104 =
    // 440 by default, and 296 + 144 = 440 for Portuguese. The right-aligned caption thus gains its
    // room on the left and stays next to the menu at 450.
    _audioDeviceField->setGeometry(336 + shift.microphoneCaptionX, 374, 104 + shift.microphoneCaptionWidth, 20);
    _audioDeviceField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _audioDevicesBtn->setGeometry(450, 372, 170, 24);
    recordButton()->setGeometry(298 + shift.recordX, 410, 44, 44);
    QFont digits = timeField()->font();
    digits.setPointSize(16);
    timeField()->setFont(digits);
    timeField()->setGeometry(352 + shift.timeX, 420, 120, 24);
    okButton()->setGeometry(549, 475, 71, 25);
}

void RecordVideoWindowController::initRecordingDevices()
{
    followCamera(_cameras->setUp(engine().videoDevices()));
    followMicrophone(_microphones->setUp(engine().audioDevices()));
    refreshDevices();
}

void RecordVideoWindowController::resetRecordingDevices()
{
    // The camera is kept by the title on show, the microphone by the stored name. If the
    // microphone menu shows A while the defaults hold B, the menu moves to B when B is present.
    followCamera(_cameras->reset(engine().videoDevices(), RecordingDeviceMenu::Match::ShownTitle));
    followMicrophone(_microphones->reset(engine().audioDevices(), RecordingDeviceMenu::Match::StoredName));
    refreshDevices();
}

void RecordVideoWindowController::refreshDevices()
{
    // A device change can come in the middle of a recording; the menus then stay off until its
    // finish report.
    setMenusEnabled(!isAwaitingFinish());
    _captureView->setMessage(_cameras->isEmpty() ? localized("No camera found") : QString());
}

// A camcorder brings its own sound and deselects the microphone; a plain camera chosen after
// it takes the menu's microphone again.
void RecordVideoWindowController::followCamera(const std::optional<CaptureDevice>& camera)
{
    // No camera leaves the engine's selection as it is, and a camera already selected is not set
    // again.
    if (camera && engine().selectedVideoDevice() != camera) {
        engine().setSelectedVideoDevice(camera);
        // When the user picks a camera no microphone signal follows, so the microphone is looked
        // at again here. During setup its menu is still empty and this does nothing;
        // initRecordingDevices follows it afterwards.
        followMicrophone(_microphones->chosenDevice());
    }
}

void RecordVideoWindowController::followMicrophone(const std::optional<CaptureDevice>& microphone)
{
    // While the selected camera provides audio, the menu's choice is shown and stored but not
    // given to the engine. followCamera picks it up when a camera without sound is selected.
    if (microphone && !engine().selectedVideoDeviceProvidesAudio() && engine().selectedAudioDevice() != microphone)
        engine().setSelectedAudioDevice(microphone);
}

void RecordVideoWindowController::clickRecordVideo(bool on)
{
    // `on` is the button's new checked state. The finish report unchecks the button with
    // setChecked, which emits no clicked signal and so does not come back here as a stop.
    if (on)
        startEngineRecording();
    else
        stopEngineRecording();
}

void RecordVideoWindowController::setMenusEnabled(bool enabled)
{
    _videoDevicesBtn->setEnabled(enabled && !_cameras->isEmpty());
    _audioDevicesBtn->setEnabled(enabled && !_microphones->isEmpty());
}

void RecordVideoWindowController::recordingStarted(const QString&)
{
    setMenusEnabled(false);
}

void RecordVideoWindowController::recordingEnded()
{
    setMenusEnabled(true);
}

void RecordVideoWindowController::handOn(const QString& path)
{
    // The base class calls this only with a delegate set, so the pointer is not tested here.
    delegate()->finishRecordingVideoToOutputFile(path);
}

}  // namespace recording
