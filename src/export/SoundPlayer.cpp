// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/SoundPlayer.h"

#include "engine/render/MltRuntime.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <mlt++/Mlt.h>

#include <memory>

namespace {

// One sound at a time through MLT's SDL audio consumer, which stops itself at the file's end.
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
        _consumer = std::make_unique<Mlt::Consumer>(*_profile, "sdl2_audio");
        if (!_producer->is_valid() || !_consumer->is_valid()) {
            qInfo().noquote() << QStringLiteral("Can't play the sound %1").arg(path);
            stop();
            return false;
        }
        _consumer->set("terminate_on_pause", 1);
        _consumer->connect(*_producer);
        stopAtQuit();
        return _consumer->start() == 0;
    }

private:
    // The sound output keeps its thread after the sound has ended, and that thread calls into
    // MLT's SDL module, which MLT unloads as the process exits: the output goes first.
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
        if (_consumer && _consumer->is_valid() && !_consumer->is_stopped())
            _consumer->stop();
        _consumer.reset();
        _producer.reset();
        _profile.reset();
    }

    std::unique_ptr<Mlt::Profile> _profile;
    std::unique_ptr<Mlt::Producer> _producer;
    std::unique_ptr<Mlt::Consumer> _consumer;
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
