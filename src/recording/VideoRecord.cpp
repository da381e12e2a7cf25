// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/VideoRecord.h"

#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "recording/MediaRecord.h"
#include "recording/VideoRecordDelegate.h"

namespace recording {
namespace {

// Drives a capture engine by device names and turns its reports into simpler delegate calls. Both
// name setters go through selectByName, which stops any recording, tries the device and reads the
// engine's selection back to learn whether it opened. A start only arms a timer; the engine begins
// when the timer fires. The flag _recording follows the engine's own start and finish reports, so
// it can still be set when the engine has already stopped, which is how an interrupted recording
// is noticed.
QString nameOf(const std::optional<CaptureDevice>& device)
{
    return device ? device->localizedDisplayName : QString();
}

}  // namespace

VideoRecord::VideoRecord(CaptureDeviceProvider* provider, QObject* parent)
    : QObject(parent), _engine(std::make_unique<MediaRecord>(provider))
{
    _engine->setMaximumPictureSize(kDefaultVideoSize);
    _engine->setDelegate(this);
    if (const QList<CaptureDevice> microphones = audioInputDevices(); !microphones.isEmpty())
        setSelectedAudioInputDeviceName(microphones.last().localizedDisplayName);
    if (const QList<CaptureDevice> cameras = videoInputDevices(); !cameras.isEmpty())
        setSelectedVideoInputDeviceName(cameras.first().localizedDisplayName);
    _startTimer.setSingleShot(true);
    _startTimer.setTimerType(Qt::PreciseTimer);
    // The path is read when the timer fires, so the last path asked for during the delay is the
    // one recorded.
    connect(&_startTimer, &QTimer::timeout, this, [this] { _engine->startRecordingToFile(_pendingPath); });
}

VideoRecord::~VideoRecord()
{
    // The engine is a member and outlives this body; detaching first keeps it from calling into a
    // half-destroyed object while it is torn down.
    _engine->setDelegate(nullptr);
}

bool VideoRecord::setSelectedAudioInputDeviceName(const QString& name)
{
    return selectByName(false, name);
}

bool VideoRecord::setSelectedVideoInputDeviceName(const QString& name)
{
    return selectByName(true, name);
}

bool VideoRecord::selectByName(bool video, const QString& name)
{
    // An empty name never takes this shortcut, because it would equal the name returned when
    // nothing is selected.
    if (!name.isEmpty() && (video ? selectedVideoInputDeviceName() : selectedAudioInputDeviceName()) == name)
        return true;
    // This also cancels a start that is still waiting, even when no device of the new name is
    // found.
    stopVideoRecord();
    const QList<CaptureDevice> devices = video ? videoInputDevices() : audioInputDevices();
    // If two devices share a display name, the first in the list is taken. With no match the
    // current input is closed and the result is false.
    const auto named = std::find_if(devices.begin(), devices.end(),
                                    [&](const CaptureDevice& device) { return device.localizedDisplayName == name; });
    const std::optional<CaptureDevice> device = named != devices.end() ? std::optional(*named) : std::nullopt;
    const auto select = [&](const std::optional<CaptureDevice>& chosen) {
        if (video)
            _engine->setSelectedVideoDevice(chosen);
        else
            _engine->setSelectedAudioDevice(chosen);
    };
    select(device);
    // The setters' outcome is judged by asking the engine which device it now holds; anything
    // other than the requested one counts as not opened.
    const bool opened = device && (video ? _engine->selectedVideoDevice() : _engine->selectedAudioDevice()) == device;
    // A device that cannot be opened is not kept: the recorder records without it.
    if (device && !opened)
        select(std::nullopt);
    return opened;
}

QString VideoRecord::selectedAudioInputDeviceName() const
{
    return nameOf(_engine->selectedAudioDevice());
}

QString VideoRecord::selectedVideoInputDeviceName() const
{
    return nameOf(_engine->selectedVideoDevice());
}

QList<CaptureDevice> VideoRecord::audioInputDevices() const
{
    return _engine->audioDevices();
}

QList<CaptureDevice> VideoRecord::videoInputDevices() const
{
    return _engine->videoDevices();
}

void VideoRecord::setVideoSize(const QSize& size)
{
    _engine->setMaximumPictureSize(size);
}

QSize VideoRecord::videoSize() const
{
    return _engine->maximumPictureSize();
}

void VideoRecord::setCaptureView(CaptureView* view)
{
    _engine->setCaptureView(view);
}

void VideoRecord::startVideoRecordToOutputFile(const QString& path)
{
    _pendingPath = path;
    // Starting a running timer restarts it: a second request 500 ms after the first leads to one
    // recording, 1300 ms after the first request.
    _startTimer.start(kStartDelayMs);
}

void VideoRecord::stopVideoRecord()
{
    // The timer goes first, so that a pending start cannot begin a recording after this stop.
    _startTimer.stop();
    _engine->setRecording(false);
}

bool VideoRecord::isVideoRecording() const
{
    return _engine->isRecording();
}

void VideoRecord::disableVideoRecord()
{
    stopVideoRecord();
    _engine->setSelectedVideoDevice(std::nullopt);
}

void VideoRecord::disableAudioRecord()
{
    stopVideoRecord();
    _engine->setSelectedAudioDevice(std::nullopt);
}

void VideoRecord::recordingDevicesDidChanged()
{
    // The engine has closed the inputs whose devices went away, ending the recording they fed.
    if (!_recording || _engine->isRecording())
        return;
    // With this object as context, the alert is dropped if the recorder is destroyed during the
    // delay.
    QTimer::singleShot(kDisconnectAlertDelayMs, this, [] {
        const QString message =
            QStringLiteral("The recording device had been disconnected, the recording was interrupted.");
        platform::DialogService::current().showAlert(
            {.message = platform::LocalizedString(message, message),
             .button = platform::LocalizedString(QStringLiteral("OK"), QStringLiteral("OK"))});
    });
}

void VideoRecord::startRecordingVideoToOutputFile(const QUrl&)
{
    _recording = true;
    if (_delegate)
        _delegate->startRecordingVideoToOutputFile();
}

void VideoRecord::recordingVideoProgress(double seconds)
{
    if (_delegate)
        _delegate->recordingVideoProgress(seconds);
}

void VideoRecord::finishRecordingVideoForError(const std::optional<RecordingError>& error)
{
    _recording = false;
    // An error alone is not a failure: if it is marked as successfully finished, the delegate gets
    // false.
    if (_delegate)
        _delegate->finishRecordingVideoForError(error && !error->recordingSuccessfullyFinished);
}

}  // namespace recording
