// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureDevice.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace recordingtest {

// A private PulseAudio server for one test, on a runtime folder of its own: a null sink (the
// speakers, whose monitor no microphone list may show) and a microphone whose sound the test
// writes into a pipe (48 kHz, mono, 16-bit), described as "Beeping Microphone". While it lives,
// this process's sound clients reach this server only (and never start another); the
// environment is restored when it goes. No real device is involved.
class PulseServer {
public:
    static constexpr int kRate = 48000;
    static inline const QString kMicrophoneName = QStringLiteral("beeping_microphone");
    static inline const QString kMicrophoneDescription = QStringLiteral("Beeping Microphone");

    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // False (with the reason in error()) when the server could not be started.
    bool isRunning() const { return _error.isEmpty(); }
    QString error() const { return _error; }
    // The pipe the microphone reads its sound from.
    QString microphonePipe() const { return _folder.filePath(QStringLiteral("microphone")); }
    // Ends the server (its clients are cut off), and starts it again as it was made (false, with
    // the reason in error(), when it does not answer).
    void stop();
    bool start();
    // Runs pactl against this server with `arguments`: whether it succeeded.
    bool control(const QStringList& arguments) const;

    // The microphone as the capture engine names it; and a source of this server that is not
    // there (as one unplugged after the list was made).
    static recording::CaptureDevice microphone();
    static recording::CaptureDevice goneMicrophone();

private:
    QByteArray script() const;
    QString startupScript() const { return _folder.filePath(QStringLiteral("server.pa")); }
    void setEnvironment(const char* name, const QByteArray& value);
    bool answers() const;

    QTemporaryDir _folder;
    QProcess _daemon;
    QString _error;
    QMap<QByteArray, std::optional<QByteArray>> _previous;
};

}  // namespace recordingtest
