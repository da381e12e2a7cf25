// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/SoundPlayer.h"

#include "engine/render/MltRuntime.h"
#include "player/RealTimeRun.h"
#include "player/SoundOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <mlt++/Mlt.h>

#include <memory>

namespace {

// One sound at a time through the program's sound output; the run ends at the file's end.
class MltSoundPlayer final : public SoundPlayer {
public:
    bool play(const QString& path) override
    {
        stop();
        if (!QFileInfo(path).isFile()) {
            qInfo().noquote() << QStringLiteral("No sound file at %1").arg(path);
            return false;
        }
        render::MltRuntime::initialise();
        _profile = std::make_unique<Mlt::Profile>();
        _producer = std::make_unique<Mlt::Producer>(*_profile, "avformat", QFile::encodeName(path).constData());
        _consumer = playback::RealTimeRun::makeConsumer(*_profile);
        if (!_producer->is_valid() || !_consumer || !_consumer->is_valid()) {
            qInfo().noquote() << QStringLiteral("Can't play the sound %1").arg(path);
            stop();
            return false;
        }
        _consumer->set("video_off", 1);
        _consumer->connect(*_producer);
        stopAtQuit();
        constexpr playback::RealTimeRun::Sound kSound{playback::SoundOutput::kRate, playback::SoundOutput::kChannels};
        _run = std::make_unique<playback::RealTimeRun>(*_consumer, kSound, nullptr);
        return true;
    }

private:
    // The run's threads read from MLT, which is closed as the process exits: the run goes first.
    void stopAtQuit()
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (_stopsAtQuit || !application)
            return;
        QObject::connect(application, &QCoreApplication::aboutToQuit, application, [this] { stop(); });
        _stopsAtQuit = true;
    }

    void stop()
    {
        _run.reset();
        _consumer.reset();
        _producer.reset();
        _profile.reset();
    }

    std::unique_ptr<Mlt::Profile> _profile;
    std::unique_ptr<Mlt::Producer> _producer;
    std::unique_ptr<Mlt::Consumer> _consumer;
    std::unique_ptr<playback::RealTimeRun> _run;
    bool _stopsAtQuit = false;
};

SoundPlayer* g_installed = nullptr;

}  // namespace

SoundPlayer& SoundPlayer::current()
{
    // Never destroyed: MLT may be closed before the program's statics go.
    static MltSoundPlayer* standard = new MltSoundPlayer;
    return g_installed ? *g_installed : *standard;
}

void SoundPlayer::install(SoundPlayer* player)
{
    g_installed = player;
}
