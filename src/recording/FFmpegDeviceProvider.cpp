// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/FFmpegDeviceProvider.h"

#include "model/core/GlobalData.h"
#include "recording/AlsaCaptureDevices.h"
#include "recording/DeviceLibrary.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace recording {
namespace {

// How long the device folder must be still before cameras are listed again: udev sets a new
// node's permissions just after making it.
constexpr int kSettleMilliseconds = 500;

// The devices that the libavdevice input `format` lists (nullopt when it cannot list them:
// no such input, no sound server), made `type` devices of that format.
std::optional<QList<CaptureDevice>> inputSources(const char* format, CaptureMediaType type)
{
    // The library must be loaded first, since FFmpeg finds device formats by name only once they
    // are registered.
    const DeviceLibrary* library = DeviceLibrary::instance();
    const AVInputFormat* input = library ? av_find_input_format(format) : nullptr;
    if (!input)
        return std::nullopt;
    AVDeviceInfoList* list = nullptr;
    // A failure gives nullopt, not an empty list, so that systemSoundSources can tell a server it
    // cannot list from one without sources.
    if (library->listInputSources(input, &list) < 0) {
        library->freeDeviceList(&list);
        return std::nullopt;
    }
    QList<CaptureDevice> devices;
    for (int i = 0; i < list->nb_devices; ++i) {
        const AVDeviceInfo* info = list->devices[i];
        const QString name = QString::fromUtf8(info->device_name);
        const QString description = QString::fromUtf8(info->device_description);
        devices.append(
            CaptureDevice::make(type, QString::fromLatin1(format), name, description.isEmpty() ? name : description));
    }
    library->freeDeviceList(&list);
    return devices;
}

// Whether the node captures pictures itself (a camera's metadata node does not).
bool isVideoCaptureNode(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    v4l2_capability capability = {};
    const bool queried = ::ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
    ::close(fd);
    // One camera can have several nodes: capabilities describes the whole device, device_caps the
    // opened node alone. Without this choice a metadata node would pass as a camera. After a
    // failed query both are zero.
    const quint32 caps =
        (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
    return queried && (caps & V4L2_CAP_VIDEO_CAPTURE);
}

QList<CaptureDevice> systemCameras()
{
    QList<CaptureDevice> cameras =
        inputSources("video4linux2", CaptureMediaType::Video).value_or(QList<CaptureDevice>());
    // Each camera's url is the path of its node, so it can be opened for the check.
    cameras.removeIf([](const CaptureDevice& camera) { return !isVideoCaptureNode(camera.url); });
    return cameras;
}

QList<CaptureDevice> systemSoundSources()
{
    // ALSA is asked only when the sound server cannot be listed; a server that lists nothing but
    // monitors gives an empty list.
    if (auto sources = inputSources("pulse", CaptureMediaType::Sound)) {
        // A monitor records what a sound card plays, not a microphone.
        sources->removeIf([](const CaptureDevice& source) { return source.url.endsWith(QLatin1String(".monitor")); });
        return *sources;
    }
    QStringList names;
    for (const CaptureDevice& source : inputSources("alsa", CaptureMediaType::Sound).value_or(QList<CaptureDevice>()))
        names.append(source.url);
    return AlsaCaptureDevices::fromLists(names, AlsaCaptureDevices::systemCapturePcms());
}

// Compares position by position, so the same devices in another order count as a change, as does a
// new display name.
bool sameDevices(const QList<CaptureDevice>& a, const QList<CaptureDevice>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].uniqueID != b[i].uniqueID || a[i].localizedDisplayName != b[i].localizedDisplayName)
            return false;
    }
    return true;
}

}  // namespace

FFmpegDeviceProvider::Listing FFmpegDeviceProvider::systemListing()
{
    return {systemCameras, systemSoundSources};
}

FFmpegDeviceProvider::FFmpegDeviceProvider(Listing listing, const QString& deviceFolder, int soundPollMilliseconds,
                                           QObject* parent)
    : CaptureDeviceProvider(parent), _listing(std::move(listing)), _deviceFolder(deviceFolder)
{
    // The first listing runs here and blocks, so both lists are filled when the constructor
    // returns, without a devicesChanged signal.
    _cameras = _listing.cameras();
    _soundSources = _listing.soundSources();
    // The starting set that deviceFolderChanged compares with.
    _videoNodes = videoNodes();

    _watcher = new QFileSystemWatcher(this);
    if (!_watcher->addPath(_deviceFolder))
        WriteLog(QStringLiteral("Cameras plugged in later are not noticed: %1 cannot be watched").arg(_deviceFolder));
    connect(_watcher, &QFileSystemWatcher::directoryChanged, this, &FFmpegDeviceProvider::deviceFolderChanged);
    // Each start of a running timer begins the wait anew: node changes at 0 and 300 ms lead to one
    // listing at 800 ms.
    _settle.setSingleShot(true);
    _settle.setInterval(kSettleMilliseconds);
    connect(&_settle, &QTimer::timeout, this, &FFmpegDeviceProvider::listCameras);
    _soundPoll.setInterval(soundPollMilliseconds);
    connect(&_soundPoll, &QTimer::timeout, this, &FFmpegDeviceProvider::listSoundSources);
    _soundPoll.start();
    connect(&_job, &QFutureWatcher<Result>::finished, this, &FFmpegDeviceProvider::listed);
}

FFmpegDeviceProvider::~FFmpegDeviceProvider()
{
    // Waits for a listing under way, so that none runs on after the provider is gone.
    _job.waitForFinished();
}

QSet<QString> FFmpegDeviceProvider::videoNodes() const
{
    // Device nodes are neither regular files nor folders, and QDir lists them only with the System
    // filter.
    const QStringList nodes = QDir(_deviceFolder).entryList({QStringLiteral("video*")}, QDir::System | QDir::Files);
    return QSet<QString>(nodes.begin(), nodes.end());
}

void FFmpegDeviceProvider::deviceFolderChanged()
{
    QSet<QString> nodes = videoNodes();
    // The watcher reports a change of any entry in the folder; only a different set of video nodes
    // calls for a listing.
    if (nodes == _videoNodes)
        return;
    _videoNodes = std::move(nodes);
    _settle.start();
}

void FFmpegDeviceProvider::listCameras()
{
    // One job runs at a time, since setFuture would drop the running one's result. The request is
    // remembered because the folder change behind it may not come again.
    if (_job.isRunning()) {
        _camerasWanted = true;
        return;
    }
    _camerasWanted = false;
    // The worker gets its own copy of the function and touches no member; its result comes back
    // through listed().
    _job.setFuture(QtConcurrent::run([list = _listing.cameras] { return Result{Kind::Cameras, list()}; }));
}

void FFmpegDeviceProvider::listSoundSources()
{
    // Nothing needs remembering here, as the repeating poll timer asks again.
    if (_job.isRunning())
        return;
    _job.setFuture(QtConcurrent::run([list = _listing.soundSources] { return Result{Kind::SoundSources, list()}; }));
}

void FFmpegDeviceProvider::listed()
{
    // Taken out before listCameras below may put another future in the watcher.
    Result result = _job.result();
    QList<CaptureDevice>& current = result.kind == Kind::Cameras ? _cameras : _soundSources;
    // Compared before the move overwrites the old list, which is replaced even when nothing
    // changed.
    const bool changed = !sameDevices(current, result.devices);
    current = std::move(result.devices);
    // Cameras asked for during the job are listed now that it has finished; the flag is cleared in
    // listCameras.
    if (_camerasWanted)
        listCameras();
    if (changed)
        emit devicesChanged();
}

}  // namespace recording
