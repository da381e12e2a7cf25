// SPDX-License-Identifier: GPL-3.0-or-later
#include "PulseServer.h"

#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <cstdlib>

namespace recordingtest {
namespace {

// Runs a private pulseaudio daemon out of a temporary folder and points this process at it through
// environment variables. The constructor writes the client configuration and the start-up script,
// then sets the variables before start(), because the daemon and pactl inherit them. start()
// succeeds once pactl gets an answer, not when the process merely exists. The destructor stops the
// daemon first and then puts the old variables back from _previous.
constexpr int kStartTimeoutMs = 15000;

}  // namespace

PulseServer::PulseServer() : _folder(QDir::tempPath() + QStringLiteral("/editor-pulse-XXXXXX"))
{
    const QString config = _folder.filePath(QStringLiteral("client.conf"));
    // The chain stops at the first failure, so nothing is written without a folder. The early
    // return leaves the environment untouched and _previous empty, which gives the destructor
    // nothing to undo.
    if (!_folder.isValid() || !testsupport::writeFile(config, "autospawn = no\n")
        || !testsupport::writeFile(startupScript(), script())) {
        _error = QStringLiteral("the server's folder cannot be made");
        return;
    }
    // The server and this process's clients: this folder only.
    setEnvironment("PULSE_RUNTIME_PATH", QFile::encodeName(_folder.path()));
    // Must end in the socket name that script() gives the protocol module, or the clients would
    // look for a socket nobody opens.
    setEnvironment("PULSE_SERVER", "unix:" + QFile::encodeName(_folder.filePath(QStringLiteral("native"))));
    setEnvironment("PULSE_CLIENTCONFIG", QFile::encodeName(config));
    setEnvironment("PULSE_STATE_PATH", QFile::encodeName(_folder.filePath(QStringLiteral("state"))));
    _daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start();
}

PulseServer::~PulseServer()
{
    stop();
    // An empty optional means the variable did not exist before; it is removed rather than set to
    // an empty string.
    for (auto entry = _previous.cbegin(); entry != _previous.cend(); ++entry) {
        if (entry.value())
            setenv(entry.key().constData(), entry.value()->constData(), 1);
        else
            unsetenv(entry.key().constData());
    }
}

bool PulseServer::start()
{
    _error.clear();
    _daemon.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=no"),
                   QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error"), QStringLiteral("-F"),
                   startupScript()});
    if (!_daemon.waitForStarted(kStartTimeoutMs)) {
        _error = QStringLiteral("pulseaudio did not start: ") + _daemon.errorString();
        return false;
    }
    // The deadline begins after the launch, so a start can take up to two timeouts plus a last
    // pactl call.
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!answers()) {
        if (deadline.hasExpired() || _daemon.state() != QProcess::Running) {
            _error = QStringLiteral("pulseaudio does not answer");
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

void PulseServer::stop()
{
    if (_daemon.state() == QProcess::NotRunning)
        return;
    _daemon.terminate();
    if (!_daemon.waitForFinished(5000))
        _daemon.kill();
    // Collects the exit after a kill, so that a later start() finds the process not running.
    _daemon.waitForFinished(1000);
}

QByteArray PulseServer::script() const
{
    const QByteArray folder = QFile::encodeName(_folder.path());
    // One second of microphone sound is 48000 samples of 2 bytes, 96000 bytes in the pipe. The
    // description has inner quotes because it contains a space.
    return "load-module module-native-protocol-unix auth-anonymous=1 socket=" + folder
           + "/native\n"
             "load-module module-null-sink sink_name=speakers sink_properties=device.description=Speakers\n"
             "load-module module-pipe-source source_name="
           + kMicrophoneName.toUtf8() + " file=" + folder + "/microphone format=s16le rate=" + QByteArray::number(kRate)
           + " channels=1 source_properties=\"device.description='" + kMicrophoneDescription.toUtf8() + "'\"\n";
}

void PulseServer::setEnvironment(const char* name, const QByteArray& value)
{
    // Only the first call for a name saves the old value; a second would save the server's own.
    if (!_previous.contains(name))
        _previous.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    setenv(name, value.constData(), 1);
}

bool PulseServer::answers() const
{
    return control({QStringLiteral("info")});
}

bool PulseServer::control(const QStringList& arguments) const
{
    return testsupport::runProcess(QStringLiteral("pactl"), arguments, {}, 5000).succeeded();
}

recording::CaptureDevice PulseServer::microphone()
{
    return recording::CaptureDevice::make(recording::CaptureMediaType::Sound, QStringLiteral("pulse"), kMicrophoneName,
                                          kMicrophoneDescription);
}

recording::CaptureDevice PulseServer::goneMicrophone()
{
    // script() loads no source of this name, so a running server has nothing to open for it.
    return recording::CaptureDevice::make(recording::CaptureMediaType::Sound, QStringLiteral("pulse"),
                                          QStringLiteral("unplugged_microphone"),
                                          QStringLiteral("Unplugged Microphone"));
}

}  // namespace recordingtest
