// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureDeviceProvider.h"

#include <QFutureWatcher>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileSystemWatcher;

namespace recording {

// The system's capture devices through libavdevice: video4linux2 cameras and the sound
// sources of PulseAudio or PipeWire by their descriptions, without the monitors of outputs
// (the microphones of ALSA's sound cards when no such server answers, AlsaCaptureDevices). Cameras
// are listed again when video nodes come or go in the device folder; sound sources are listed
// again at most once per poll interval. Listing runs on a worker thread; the lists change and
// devicesChanged() is sent on the main thread, only when something changed.
class FFmpegDeviceProvider : public CaptureDeviceProvider {
    Q_OBJECT

public:
    // How the two lists are made; they run on a worker thread.
    struct Listing {
        std::function<QList<CaptureDevice>()> cameras;
        std::function<QList<CaptureDevice>()> soundSources;
    };
    // The system's listing through libavdevice.
    static Listing systemListing();

    static constexpr int kSoundPollMilliseconds = 2000;

    // Lists both kinds at once (blocking), then watches `deviceFolder`.
    explicit FFmpegDeviceProvider(Listing listing = systemListing(),
                                  const QString& deviceFolder = QStringLiteral("/dev"),
                                  int soundPollMilliseconds = kSoundPollMilliseconds, QObject* parent = nullptr);
    ~FFmpegDeviceProvider() override;

    QList<CaptureDevice> devices() const override { return _cameras + _soundSources; }

private:
    void deviceFolderChanged();
    void listCameras();
    void listSoundSources();
    void listed();
    QSet<QString> videoNodes() const;

    enum class Kind { Cameras, SoundSources };
    struct Result {
        Kind kind;
        QList<CaptureDevice> devices;
    };

    const Listing _listing;
    const QString _deviceFolder;
    QList<CaptureDevice> _cameras;
    QList<CaptureDevice> _soundSources;
    QSet<QString> _videoNodes;
    bool _camerasWanted = false;
    QFileSystemWatcher* _watcher = nullptr;
    QTimer _settle;
    QTimer _soundPoll;
    QFutureWatcher<Result> _job;
};

}  // namespace recording
