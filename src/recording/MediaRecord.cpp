// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/MediaRecord.h"

#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/StringHelpers.h"
#include "platform/Bundle.h"
#include "recording/CaptureDeviceProvider.h"
#include "recording/CaptureView.h"
#include "recording/DeviceClock.h"
#include "recording/FFmpegDeviceProvider.h"
#include "recording/MediaRecordDelegate.h"
#include "recording/MovieFileWriter.h"

#include <QFile>
#include <QFileInfo>

namespace recording {
namespace {

// Names tried for one recording before giving up (each taken name moves to the next number).
constexpr int kNameAttempts = 100;

// Keeps the order of `devices`, so the first entry of a list is the provider's first device of
// that type.
QList<CaptureDevice> devicesOfType(const QList<CaptureDevice>& devices, CaptureMediaType type)
{
    QList<CaptureDevice> found;
    for (const CaptureDevice& device : devices) {
        if (device.mediaType == type)
            found.append(device);
    }
    return found;
}

// `size` made to fit in `maximum`, the aspect kept, never enlarged; an empty maximum limits nothing.
QSize fitted(const QSize& size, const QSize& maximum)
{
    // boundedTo() takes the smaller width and the smaller height, so an unchanged result means
    // that `size` already fits.
    if (maximum.isEmpty() || size.boundedTo(maximum) == size)
        return size;
    // For example, 1280x720 in a maximum of 640x640 becomes 640x360.
    return size.scaled(maximum, Qt::KeepAspectRatio);
}

}  // namespace

MediaRecord::MediaRecord(CaptureDeviceProvider* provider, QObject* parent)
    : QObject(parent),
      _provider(provider ? provider
                         : new FFmpegDeviceProvider(FFmpegDeviceProvider::systemListing(), QStringLiteral("/dev"),
                                                    FFmpegDeviceProvider::kSoundPollMilliseconds, this)),
      _session([this](const CaptureDevice& device, const QString& reason) {
          // Queued, so inputEnded() runs from this object's event loop and not inside the
          // session's call. The device and the reason are copied, as the references may be gone by
          // then.
          QMetaObject::invokeMethod(
              this, [this, device, reason] { inputEnded(device, reason); }, Qt::QueuedConnection);
      })
{
    connect(_provider, &CaptureDeviceProvider::devicesChanged, this, &MediaRecord::refreshDevices);
    // Plain cameras come first in the list, so a camcorder is selected here only when there is no
    // other camera.
    if (const QList<CaptureDevice> cameras = videoDevices(); !cameras.isEmpty())
        setSelectedVideoDevice(cameras.first());
    // When the camera just opened brings its own sound, this call opens no microphone.
    if (const QList<CaptureDevice> microphones = audioDevices(); !microphones.isEmpty())
        setSelectedAudioDevice(microphones.first());
    _session.startRunning();
}

// The order matters: the recording is stopped, its wait for late media is cut short, the session
// and its devices are closed, and only then are the writers released.
MediaRecord::~MediaRecord()
{
    if (_isRecording)
        stopRecording();
    // stopRecording() has set _current to 0, so the recording it left draining is ended here as
    // well.
    endDrains();
    _session.stopRunning();
    _session.setInput(CaptureSession::Kind::Video, nullptr);
    _session.setInput(CaptureSession::Kind::Audio, nullptr);
    // The writers' reports are posted to this object, so the writers have to go while it still
    // exists. Reports still queued are dropped with it and do not reach the delegate.
    _recordings.clear();  // each writer finishes its file and joins its thread
}

void MediaRecord::setCaptureView(CaptureView* view)
{
    if (view)
        _session.setPreview(view->sink());
}

QList<CaptureDevice> MediaRecord::videoDevices()
{
    if (!_videoDevices)
        buildDeviceLists();
    return *_videoDevices;
}

QList<CaptureDevice> MediaRecord::audioDevices()
{
    if (!_audioDevices)
        buildDeviceLists();
    return *_audioDevices;
}

// Fills both lists from one reading of the provider, so they describe the same moment. A provider
// that was deleted counts as one without devices.
void MediaRecord::buildDeviceLists()
{
    const QList<CaptureDevice> devices = _provider ? _provider->devices() : QList<CaptureDevice>();
    _videoDevices = devicesOfType(devices, CaptureMediaType::Video) + devicesOfType(devices, CaptureMediaType::Muxed);
    _audioDevices = devicesOfType(devices, CaptureMediaType::Sound);
}

// Compares the selection with the new lists, ends what a vanished device was feeding, then
// deselects it. The delegate is told last, when lists and selection agree again.
void MediaRecord::refreshDevices()
{
    buildDeviceLists();
    const std::optional<CaptureDevice> video = selectedVideoDevice();
    const std::optional<CaptureDevice> audio = selectedAudioDevice();
    const bool videoGone = video && !_videoDevices->contains(*video);
    const bool audioGone = audio && !_audioDevices->contains(*audio);
    // Noted before the device is deselected below. Deselecting does not clear _goneDevice, only
    // opening another device does, so a later recording without any input can still name it. When
    // both are gone, the camera is named.
    if (videoGone || audioGone)
        _goneDevice = UnopenedDevice{videoGone ? *video : *audio, platform::localized("RecordingDeviceGone")};
    // A chosen device that is no longer listed must not stay in _unopenedVideo:
    // reopenChosenDevices() would try it at each start and refuse the recording, even with a
    // working microphone.
    if (_unopenedVideo && !_videoDevices->contains(_unopenedVideo->device))
        _goneDevice = std::exchange(_unopenedVideo, std::nullopt);
    if (_unopenedAudio && !_audioDevices->contains(_unopenedAudio->device))
        _goneDevice = std::exchange(_unopenedAudio, std::nullopt);
    // Stopped while the device is still the input, and with its name, so the recording ends as
    // disconnected and not as a normal stop.
    if ((videoGone || audioGone) && _isRecording)
        stopRecording(videoGone ? video : audio);
    if (videoGone)
        setSelectedVideoDevice(std::nullopt);
    if (audioGone)
        setSelectedAudioDevice(std::nullopt);
    if (_delegate)
        _delegate->recordingDevicesDidChanged();
}

// Replaces the input of one kind. The outcome is either an open input or, after a failure, an
// entry in unopened(kind); with no device given, neither.
void MediaRecord::openInput(CaptureSession::Kind kind, const std::optional<CaptureDevice>& device)
{
    // Recordings that are draining wait for media from the input about to be replaced, so they are
    // finished first. The current recording is left running.
    endDrains();
    std::optional<UnopenedDevice>& failed = unopened(kind);
    failed.reset();
    std::unique_ptr<CaptureInput> input;
    if (device) {
        QString reason;
        input = CaptureInput::open(*device, CaptureInput::Timing::Live, &reason);
        if (!input)
            failed = UnopenedDevice{*device, reason};
        else
            _goneDevice.reset();
    }
    // After a failed opening this is null and still set, so the previous device does not remain
    // the input in place of the one chosen.
    _session.setInput(kind, std::move(input));
}

void MediaRecord::setSelectedVideoDevice(const std::optional<CaptureDevice>& device)
{
    openInput(CaptureSession::Kind::Video, device);
    // Asked after opening, because only an open input counts as selected: a camcorder that fails
    // to open leaves the microphone alone. A microphone waiting to be reopened is dropped too, or
    // the next start would open it beside the camcorder.
    if (selectedVideoDeviceProvidesAudio() && (_session.input(CaptureSession::Kind::Audio) || _unopenedAudio))
        setSelectedAudioDevice(std::nullopt);
    emit selectedVideoDeviceChanged();
    emit mediaFormatSummaryChanged();
}

void MediaRecord::setSelectedAudioDevice(const std::optional<CaptureDevice>& device)
{
    const bool blocked = selectedVideoDeviceProvidesAudio();
    // When blocked, this closes any microphone and also forgets one that could not be opened
    // earlier.
    openInput(CaptureSession::Kind::Audio, blocked ? std::nullopt : device);
    emit selectedAudioDeviceChanged();
    emit mediaFormatSummaryChanged();
}

// Reads the selection from the session's input, so a device that is chosen but not open is not
// reported here; hasChosenDevice() covers that case.
std::optional<CaptureDevice> MediaRecord::selectedDevice(CaptureSession::Kind kind) const
{
    const CaptureInput* input = _session.input(kind);
    return input ? std::optional(input->device()) : std::nullopt;
}

std::optional<CaptureDevice> MediaRecord::selectedVideoDevice() const
{
    return selectedDevice(CaptureSession::Kind::Video);
}

std::optional<CaptureDevice> MediaRecord::selectedAudioDevice() const
{
    return selectedDevice(CaptureSession::Kind::Audio);
}

bool MediaRecord::hasRecordingDevice() const
{
    return _session.input(CaptureSession::Kind::Video) || _session.input(CaptureSession::Kind::Audio);
}

bool MediaRecord::hasChosenDevice() const
{
    return hasRecordingDevice() || _unopenedVideo || _unopenedAudio;
}

bool MediaRecord::selectedVideoDeviceProvidesAudio() const
{
    const std::optional<CaptureDevice> video = selectedVideoDevice();
    return video && video->providesAudio();
}

QString MediaRecord::mediaFormatSummary() const
{
    QString summary;
    for (const auto kind : {CaptureSession::Kind::Video, CaptureSession::Kind::Audio}) {
        if (const CaptureInput* input = _session.input(kind)) {
            for (const QString& line : input->formatSummaries())
                summary += line + QLatin1Char('\n');
        }
    }
    return summary;
}

void MediaRecord::setRecording(bool recording)
{
    // A second start would move _current to a new number while the earlier writer was still
    // running, and no stop would find that one again.
    if (recording == _isRecording)
        return;
    if (recording)
        startRecording();
    else
        stopRecording();
}

void MediaRecord::startRecordingToFile(const QString& path)
{
    if (!_isRecording)
        startRecording(path);
}

// Runs at the start of each recording. Trying a device goes through the normal selection, which
// records a new reason when it fails again.
std::optional<MediaRecord::UnopenedDevice> MediaRecord::reopenChosenDevices()
{
    // A copy is needed: openInput() resets _unopenedVideo before it uses the device passed to it.
    if (const std::optional<UnopenedDevice> camera = _unopenedVideo) {
        setSelectedVideoDevice(camera->device);
        if (_unopenedVideo)
            return _unopenedVideo;
    }
    // Read only after the camera was tried. If that opened a camcorder, _unopenedAudio has been
    // cleared by now and no microphone is tried.
    if (const std::optional<UnopenedDevice> microphone = _unopenedAudio) {
        setSelectedAudioDevice(microphone->device);
        if (_unopenedAudio)
            return _unopenedAudio;
    }
    return std::nullopt;
}

// Checks that there is something to record, takes a file, then registers and starts a writer. Each
// refusal comes before the state changes, so a refused start leaves isRecording() false.
void MediaRecord::startRecording(const QString& chosenPath)
{
    if (const std::optional<UnopenedDevice> failed = reopenChosenDevices())
        return refuseRecording(RecordingError::deviceUnavailable(failed->device.localizedDisplayName, failed->reason));
    // Read after the devices were reopened, so that the time this took is not part of the movie,
    // and before the file is made, so that this delay does not move time 0.
    const int64_t start = DeviceClock::now();
    MovieFormat format = _session.movieFormat();
    // A lost device is named only when no input is left at all; with the microphone still open,
    // the recording goes ahead with sound alone.
    if (!format.pictures && !format.sound && _goneDevice) {
        return refuseRecording(
            RecordingError::deviceUnavailable(_goneDevice->device.localizedDisplayName, _goneDevice->reason));
    }
    if (!format.pictures && !format.sound)
        return refuseRecording(RecordingError::make(RecordingError::NoRecordingDevice, false));
    if (format.pictures)
        format.pictureSize = fitted(format.pictureSize, _maximumPictureSize);
    const QString path = chosenPath.isEmpty() ? makeRecordingFile() : makeChosenFile(chosenPath);
    if (path.isEmpty())
        return refuseRecording(RecordingError::make(RecordingError::FolderNotWritable, false));

    // Numbers begin at 1, so 0 in _current can mean that there is no recording. Reports carry the
    // number, which tells those of an earlier recording from those of the current one.
    const int number = ++_lastNumber;
    // The reports come on the writing thread; the delegate hears of them on the main thread.
    auto onMainThread = [this](auto work) { QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection); };
    MovieFileWriter::Reports reports{
        [=, this] { onMainThread([=, this] { recordingStarted(path, start); }); },
        [=, this](double seconds) { onMainThread([=, this] { recordingProgressed(number, seconds); }); },
        [=, this](const std::optional<RecordingError>& error) {
            onMainThread([=, this] { recordingFinished(number, error); });
        },
    };
    // Its reports are queued to this thread, so none is handled before this method has returned
    // and the members below are set.
    auto writer = std::make_shared<MovieFileWriter>(path, format, start, std::move(reports));
    _recordings.emplace(number, writer);
    _current = number;
    _isRecording = true;
    _session.addRecording(writer);
    writer->start();
}

// Ends the current recording in one of two ways: at once when a device was lost, or after a drain.
// The writer stays in _recordings until recordingFinished(), so a new recording can start while
// this one is being finished.
void MediaRecord::stopRecording(const std::optional<CaptureDevice>& lost)
{
    // Taken first, so that the work below does not lengthen the movie.
    const int64_t end = DeviceClock::now();
    if (const auto found = _recordings.find(_current); found != _recordings.end()) {
        MovieFileWriter& writer = *found->second;
        if (lost) {
            // A device failed: what it still held will not come.
            _session.removeRecording(&writer);
            // finish() is given only an error code; recordingFinished() uses this name to complete
            // the message.
            _lostDevices[_current] = lost->localizedDisplayName;
            writer.finish(end, RecordingError::DeviceDisconnected);
        } else {
            // Attached until its finish report, so that what the devices still hold reaches it.
            writer.drainUntil(end);
        }
    }
    _current = 0;
    _isRecording = false;
}

// A writer stays in the map until its finish report is handled, so it can be met here more than
// once; removeRecording() and finish() have to accept repeated calls.
void MediaRecord::endDrains()
{
    for (const auto& [number, writer] : _recordings) {
        if (number != _current) {
            _session.removeRecording(writer.get());
            writer->finish(DeviceClock::now());
        }
    }
}

void MediaRecord::closeRecording()
{
    if (_isRecording)
        stopRecording();
    // Deselecting also ends the drains, through openInput(), so the joins below do not wait for
    // late media.
    setSelectedVideoDevice(std::nullopt);
    setSelectedAudioDevice(std::nullopt);
    _session.stopRunning();
    // Blocks this thread. The finish reports are queued meanwhile, so the map does not change
    // during the loop and the delegate hears of the end only afterwards.
    for (const auto& [number, writer] : _recordings)
        writer->join();
}

void MediaRecord::refuseRecording(const RecordingError& error)
{
    WriteLog(QStringLiteral("A recording cannot start: %1").arg(error.localizedDescription));
    // Queued, so the caller's setRecording() returns before the delegate hears of the refusal; the
    // delegate set at that later moment is the one told.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            if (_delegate)
                _delegate->finishRecordingVideoForError(error);
        },
        Qt::QueuedConnection);
}

QString MediaRecord::makeRecordingFile() const
{
    const QString folder =
        MoviesProductFolder() + (_isOnlyAudio ? QStringLiteral("/Audio") : QStringLiteral("/Record"));
    if (!MakeSureFolderExist(folder))
        return {};
    // A name is only taken once its file exists, so two recordings never share one, even when
    // they start in the same millisecond or the clock went back.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        QString path =
            AutoRenameItem(folder + QLatin1Char('/') + getCurrentTimeStringWithMillisecond() + QStringLiteral(".mov"));
        QFile file(path);
        // NewOnly makes the check and the creation one step. The empty file stays behind to hold
        // the name until the writer opens it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // The opening failed although the name is free, so the folder is the obstacle and further
        // names would not help. A taken name goes round again.
        if (!file.exists())
            return {};
    }
    return {};
}

QString MediaRecord::makeChosenFile(const QString& path)
{
    QFile file(path);
    // Opening the file here shows at once whether it can be written, and empties one already
    // there.
    if (!MakeSureFolderExist(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    return path;
}

void MediaRecord::inputEnded(const CaptureDevice& device, const QString& reason)
{
    const auto kind = selectedVideoDevice() == device   ? std::optional(CaptureSession::Kind::Video)
                      : selectedAudioDevice() == device ? std::optional(CaptureSession::Kind::Audio)
                                                        : std::nullopt;
    // The call was queued, so the device may have been deselected or replaced since; then there is
    // nothing to end.
    if (!kind)
        return;
    if (_isRecording)
        stopRecording(device);
    endDrains();
    // Closed, but still chosen: the next recording opens it again or says why it cannot.
    _session.setInput(*kind, nullptr);
    // Picked up by reopenChosenDevices(). The input is closed directly on the session above, since
    // selecting no device would forget the choice.
    unopened(*kind) = UnopenedDevice{device, reason};
    if (*kind == CaptureSession::Kind::Video)
        emit selectedVideoDeviceChanged();
    else
        emit selectedAudioDeviceChanged();
    emit mediaFormatSummaryChanged();
}

void MediaRecord::recordingStarted(const QString& path, int64_t startClockUs)
{
    // Set before the delegate is called, because it reads the value during that call.
    _startedClockUs = startClockUs;
    if (_delegate)
        _delegate->startRecordingVideoToOutputFile(QUrl::fromLocalFile(path));
}

void MediaRecord::recordingProgressed(int number, double seconds)
{
    // Progress that was queued before a stop carries a number other than _current and is dropped.
    if (number == _current && seconds > 0 && _delegate)
        _delegate->recordingVideoProgress(seconds);
}

void MediaRecord::recordingFinished(int number, std::optional<RecordingError> error)
{
    if (const auto lost = _lostDevices.find(number); lost != _lostDevices.end()) {
        // Only a disconnection gets the device's name; if the writer ended with another error,
        // such as a failed write, that one is passed on unchanged.
        if (error && error->code == RecordingError::DeviceDisconnected)
            error = RecordingError::deviceDisconnected(lost->second, error->recordingSuccessfullyFinished);
        _lostDevices.erase(lost);
    }
    if (number == _current) {
        // The recording ended by itself (an error): it no longer has a file.
        _current = 0;
        _isRecording = false;
    }
    if (const auto found = _recordings.find(number); found != _recordings.end()) {
        // A recording stopped normally was left attached for its drain and is detached here.
        _session.removeRecording(found->second.get());
        _recordings.erase(found);
    }
    // Last, so a delegate that starts a new recording from this call finds the finished one
    // already cleared away.
    if (_delegate)
        _delegate->finishRecordingVideoForError(error);
}

}  // namespace recording
