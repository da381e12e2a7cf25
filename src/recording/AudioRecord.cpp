// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/AudioRecord.h"

#include "model/core/GlobalData.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "platform/UserDefaults.h"
#include "recording/AudioRecordDelegate.h"
#include "recording/MediaRecord.h"

#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace recording {
namespace {

// Records one microphone into a named file by driving the capture engine and passing its reports
// on to the owner. A recording lasts from startWithPath until finishRecordingVideoForError, the
// one place that clears _willSaveFile; stop() only asks for the end. A path given in between waits
// in _nextPath and starts from that end report. Device changes run through resetAudioDevice and
// setSelectedAudioDevice, which sets _microphone to what the engine then has selected.
const QString kDeviceKey = QStringLiteral("AudioRecorder_AudioDevice");

void alert(const QString& message)
{
    platform::DialogService::current().showAlert(
        {.message = message, .button = platform::LocalizedString(QStringLiteral("OK"), QStringLiteral("OK"))});
}

using platform::localized;

}  // namespace

AudioRecord::AudioRecord(CaptureDeviceProvider* provider, QObject* parent)
    : QObject(parent), _engine(std::make_unique<MediaRecord>(provider))
{
    _engine->setIsOnlyAudio(true);
    _engine->setSelectedVideoDevice(std::nullopt);
    // With no microphone selected in the engine, resetAudioDevice() below goes on to the
    // remembered name or the first device.
    _engine->setSelectedAudioDevice(std::nullopt);
    _engine->setDelegate(this);
    resetAudioDevice();
}

AudioRecord::~AudioRecord()
{
    // _engine is declared before the other members and so destroyed after them. Without this, a
    // report made while it shuts down would reach a recorder whose paths are already gone.
    _engine->setDelegate(nullptr);
}

QList<CaptureDevice> AudioRecord::audioDevices() const
{
    return _engine->audioDevices();
}

std::optional<CaptureDevice> AudioRecord::selectedAudioDevice() const
{
    return _engine->selectedAudioDevice();
}

void AudioRecord::resetAudioDevice()
{
    const QList<CaptureDevice> devices = audioDevices();
    // Leaving here matters during a recording: setSelectedAudioDevice() would stop it even for the
    // same microphone.
    if (const std::optional<CaptureDevice> selected = selectedAudioDevice(); selected && devices.contains(*selected))
        return;
    const QString remembered = platform::UserDefaults::standardUserDefaults().objectForKey(kDeviceKey).toString();
    const auto named = std::find_if(devices.begin(), devices.end(), [&](const CaptureDevice& device) {
        return device.localizedDisplayName == remembered;
    });
    if (named != devices.end())
        setSelectedAudioDevice(*named);
    else if (!devices.isEmpty())
        setSelectedAudioDevice(devices.first());
}

void AudioRecord::setSelectedAudioDevice(const std::optional<CaptureDevice>& device)
{
    // Read before stop(), because the end report that follows a stop clears the flag.
    const bool wasRecording = isRecording();
    stop();
    _engine->setSelectedAudioDevice(device);
    // Asks the engine what it kept; an empty answer after a device was requested means that it was
    // not taken.
    _microphone = _engine->selectedAudioDevice();
    if (!device)
        return;
    if (!_microphone && wasRecording)
        alert(localized("The device was used or damaged, please connect after checking."));
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(device->localizedDisplayName, kDeviceKey);
    defaults.synchronize();
}

void AudioRecord::startWithPath(const QString& path)
{
    if (_willSaveFile) {
        // The file being written is finished first; the new one starts at its end report.
        stop();
        // Stored after stop(), which clears _nextPath. A further call while the file is still
        // being finished replaces the waiting path, so the last one wins.
        _nextPath = path;
        return;
    }
    _outputFilePath = path;
    _willSaveFile = true;
    _secondsRecorded = 0;
    _engine->startRecordingToFile(path);
}

void AudioRecord::stop()
{
    _nextPath.clear();
    // Set only if a recording is in progress, so that its end report can tell a requested end from
    // one that came by itself.
    _stopRequested = _willSaveFile;
    _engine->setRecording(false);
}

void AudioRecord::closeDevice()
{
    stop();
    _engine->closeRecording();
    _microphone.reset();
}

void AudioRecord::recordingDevicesDidChanged()
{
    // Both answers are needed before resetAudioDevice(), which may select another microphone and
    // stop the recording.
    const bool lost = _microphone && !audioDevices().contains(*_microphone);
    const bool interrupted = lost && _willSaveFile;
    if (lost)
        _microphone.reset();
    resetAudioDevice();
    if (!interrupted)
        return;
    if (_delegate)
        _delegate->pausePlayer();
    // The recorder is the timer's context object, so the alert is dropped if the recorder is
    // destroyed within the delay.
    QTimer::singleShot(kDisconnectAlertDelayMs, this, [] {
        alert(localized("The recording device had been disconnected, the recording was interrupted."));
    });
}

void AudioRecord::startRecordingVideoToOutputFile(const QUrl& file)
{
    if (_delegate)
        _delegate->startRecordingToOutputFile(file.toLocalFile());
}

void AudioRecord::recordingVideoProgress(double seconds)
{
    _secondsRecorded = seconds;
    if (_delegate)
        _delegate->recordingProgress(seconds, _outputFilePath);
}

void AudioRecord::finishRecordingVideoForError(const std::optional<RecordingError>& error)
{
    WriteLog(QStringLiteral("Recorded:\n%1 Bytes\n%2 Duration")
                 .arg(QFileInfo(_outputFilePath).size())
                 .arg(_secondsRecorded));
    // An error may still come with a finished file; that counts as a success and shows no alert.
    const bool failed = error && !error->recordingSuccessfullyFinished;
    if (failed) {
        // A disk that filled up while recording gets its own words.
        const bool endedByItself = !_stopRequested;
        alert(endedByItself && error->code == RecordingError::DiskFull
                  ? localized("Not enough free space, can not continue recording.")
                  : error->localizedDescription);
    }
    // Cleared before the delegate is told, so isRecording() is already false in its callback and a
    // start made there is not put off.
    _outputFilePath.clear();
    _willSaveFile = false;
    _stopRequested = false;
    if (_delegate)
        _delegate->finishRecordingToOutputFile(failed);
    // The exchange empties _nextPath before the new recording starts, so a waiting path is used
    // once.
    if (!_nextPath.isEmpty())
        startWithPath(std::exchange(_nextPath, QString()));
}

}  // namespace recording
