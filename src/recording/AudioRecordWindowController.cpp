// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/AudioRecordWindowController.h"

#include "model/core/SystemHelpers.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "recording/MediaRecord.h"
#include "recording/RecordingDeviceMenu.h"
#include "recording/RecordingWindowDelegate.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/ToolkitAccessibility.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MyCustomButton.h"

#include <QLabel>

#include <cmath>

namespace recording {
namespace {

using platform::localized;

// The countdown's digits by step.
const char* const kCountdownSlices[] = {"Record_Audio_Three", "Record_Audio_Two", "Record_Audio_One"};

QPixmap editImage(const char* name)
{
    return SlicesManager::defaultManager().sliceNamed(QString::fromLatin1(name), QStringLiteral("EditImage"));
}

}  // namespace

AudioRecordWindowController::AudioRecordWindowController(CaptureDeviceProvider* provider, QWidget* parent)
    : RecordingWindow(provider, true, parent), _audioRecordTitle(new QLabel(localized("Record Audio from:"), this)),
      _devicePopUpButton(new CustomPopUpButton(this)), _imageView(new QLabel(this)),
      _devices(new RecordingDeviceMenu(_devicePopUpButton, RecordingDeviceMenu::Devices::Microphones, this))
{
    layOut();
    applyLook(localized("Voice Over"), {_audioRecordTitle, timeField(), _devicePopUpButton});

    _devicePopUpButton->setIsCaptureBackground(true);
    _devicePopUpButton->setFontSize(11);
    nameByCaption(_devicePopUpButton, _audioRecordTitle);
    okButton()->setTitle(localized("Done"));
    recordButton()->setImage(editImage("Audio_Record_Normal"));
    recordButton()->setAlternateImage(editImage("Audio_Record_Selected"));
    recordButton()->setDisabledImage(editImage("Audio_Record_Disable"));
    connect(recordButton(), &QAbstractButton::clicked, this, &AudioRecordWindowController::clickRecordAudioAction);
    connect(_devices, &RecordingDeviceMenu::deviceChosen, this,
            [this](const CaptureDevice& device) { follow(device); });

    // Qt's default coarse timer may be off by about 5 percent, which is 50 ms on a tick of 1000
    // ms.
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &AudioRecordWindowController::readyRecordAudio);
    initRecordingDevices();
    // Comes after the microphones are set up, because the state of Record depends on them.
    refreshRecordButton();
}

void AudioRecordWindowController::layOut()
{
    setFixedSize(kSize);
    // With a language such as "fr-FR" the caption begins at 40 and the menu at 170, which ends it
    // at 380, 20 short of the window's edge.
    const int shift = firstPreferredLanguage().contains(QLatin1String("fr")) ? kFrenchShift : 0;
    _audioRecordTitle->setGeometry(20 + shift, 22, 130, 20);
    _devicePopUpButton->setGeometry(150 + shift, 20, 210, 24);
    recordButton()->setGeometry(20, 62, 48, 48);
    _imageView->setGeometry(168, 54, 64, 64);
    _imageView->setAlignment(Qt::AlignCenter);
    QFont digits = timeField()->font();
    digits.setPointSize(16);
    timeField()->setFont(digits);
    timeField()->setGeometry(230, 74, 150, 24);
    timeField()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    okButton()->setGeometry(309, 140, 71, 25);
}

void AudioRecordWindowController::initRecordingDevices()
{
    // Sound only: without a camera the recording is a sound track alone.
    engine().setSelectedVideoDevice(std::nullopt);
    follow(_devices->setUp(engine().audioDevices()));
    refreshDeviceMenu();
}

void AudioRecordWindowController::resetRecordingDevices()
{
    follow(_devices->reset(engine().audioDevices(), RecordingDeviceMenu::Match::StoredName));
    refreshDeviceMenu();
}

void AudioRecordWindowController::refreshDeviceMenu()
{
    // Changing the microphone during a countdown or a recording would pull it away from under the
    // sound being recorded, so the menu is off until both are over.
    _devicePopUpButton->setEnabled(!_devices->isEmpty() && !isCountingDown() && !isAwaitingFinish());
}

bool AudioRecordWindowController::canStartRecording() const
{
    // A running countdown already stands for a recording to come, so it rules out another start on
    // top of what the base window checks.
    return !isCountingDown() && RecordingWindow::canStartRecording();
}

// Hands the menu's choice to the engine. No choice leaves the engine as it is, and a microphone
// that is already selected is not selected again.
void AudioRecordWindowController::follow(const std::optional<CaptureDevice>& microphone)
{
    if (microphone && engine().selectedAudioDevice() != microphone)
        engine().setSelectedAudioDevice(microphone);
}

// Switching on only begins the countdown; the engine starts later, from readyRecordAudio().
// Switching off goes to the engine at once.
void AudioRecordWindowController::clickRecordAudioAction(bool on)
{
    if (!on)
        return stopEngineRecording();
    startRecordTimer();
}

void AudioRecordWindowController::refreshControls()
{
    refreshRecordButton();
    refreshDeviceMenu();
}

void AudioRecordWindowController::startRecordTimer()
{
    // A second call during the countdown must not start it again from the short first tick.
    if (_timer.isActive())
        return;
    _timer.start(kFirstTickMs);
    // Has to follow the start of the timer, since isCountingDown() asks whether the timer is
    // active.
    refreshControls();
}

// One tick of the countdown. Counted from the start, "Three" appears at 100 ms, "Two" at 1100 and
// "One" at 2100; the tick at 3100 only raises the count to 4, and the one at 4100 finds 4 and
// starts the recording.
void AudioRecordWindowController::readyRecordAudio()
{
    _timer.setInterval(kTickMs);
    if (_readyTimeCount < 4) {
        // The fourth tick has no picture of its own: "One" stays up, and the index stays within
        // the three names.
        if (_readyTimeCount < 3) {
            _imageView->setPixmap(SlicesManager::defaultManager().sliceNamed(
                QString::fromLatin1(kCountdownSlices[_readyTimeCount]), QStringLiteral("mainform")));
        }
        ++_readyTimeCount;
        return;
    }
    // The timer must be stopped first: while it is active, canStartRecording() answers false.
    stopCounting();
    startEngineRecording();
}

void AudioRecordWindowController::stopCounting()
{
    // The timer stops before the controls are refreshed, as they read its state, and the count
    // returns to 0 so that the next countdown begins with "Three" again.
    _timer.stop();
    _readyTimeCount = 0;
    _imageView->clear();
    refreshControls();
}

void AudioRecordWindowController::recordingStarted(const QString& path)
{
    refreshDeviceMenu();
    timeField()->setText(QStringLiteral("00:00:00"));
    // The engine's start time goes along with the path, so the delegate can relate the recording
    // to its own clock.
    if (delegate())
        delegate()->startAudioRecordingToOutputFile(path, engine().startedRecordingClockUs());
}

void AudioRecordWindowController::recordingProgressed(double seconds, const QString& path)
{
    // The delegate counts in whole milliseconds, rounded to the nearest: 0.0417 seconds become 42.
    if (delegate())
        delegate()->recordingAudioProgress(std::llround(seconds * 1000), path);
}

void AudioRecordWindowController::recordingEnded()
{
    refreshDeviceMenu();
}

void AudioRecordWindowController::handOn(const QString& path)
{
    delegate()->finishRecordingAudioToOutputFile(path);
}

}  // namespace recording
