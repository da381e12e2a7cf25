// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/MakeISOControl.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QThread>

#include <cstdio>

namespace {

// Runs genisoimage as a child process and turns its output and exit into progress and a finish
// report. translateToIso ends the previous run, checks its input, reserves a hidden file and
// starts the tool; from then on the process's signals drive readErrorOutput and toolFinished.
// Failures before the tool runs go through failBeforeRun with code -1. Both endings call discard
// before they report, so the process and the paths are already given up when the delegate is told.
constexpr int kKillWaitMs = 2000;
const QString kErrorDomain = QStringLiteral("mkisofs");

// Bytes that one code point takes in UTF-8: 1 for "a", 2 for U+00E9, 3 for U+20AC, 4 from U+10000
// up.
int utf8Length(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

}  // namespace

MakeISOControl::MakeISOControl(DCTaskDelegate* delegate, QObject* parent) : DCTask(delegate, parent)
{
    // A tool still running when the program quits is ended and its output removed.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &MakeISOControl::cancel);
}

MakeISOControl::~MakeISOControl()
{
    discard();
}

QString MakeISOControl::mkisoPath() const
{
    return _toolPath.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("genisoimage")) : _toolPath;
}

QString MakeISOControl::isoVolumeName(const QString& name)
{
    QString shortened;
    int bytes = 0;
    // Goes by code points, not UTF-16 units, so a surrogate pair stays whole. With 31 bytes used,
    // a 2-byte character would make 33, so the name ends at 31.
    for (const char32_t codePoint : name.toUcs4()) {
        bytes += utf8Length(codePoint);
        if (bytes > kMaxVolumeNameBytes)
            break;
        shortened += QString::fromUcs4(&codePoint, 1);
    }
    return shortened;
}

void MakeISOControl::translateToIso(const QString& folder, const QString& destination, const QString& isoName,
                                    const QString& volName)
{
    if (QThread::currentThread() != thread()) {
        // The strings are captured by value, because the caller's own may be gone when the queued
        // call runs.
        QMetaObject::invokeMethod(
            this, [=, this] { translateToIso(folder, destination, isoName, volName); }, Qt::QueuedConnection);
        return;
    }
    discard();
    _errorOutput.clear();
    // An earlier run may have ended in the middle of a line; a new parser keeps that rest out of
    // this run's first line.
    _progress = {};
    const QString program = mkisoPath();
    if (program.isEmpty()) {
        failBeforeRun(QStringLiteral("genisoimage is not installed"));
        return;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        failBeforeRun(QStringLiteral("the folder \"%1\" does not exist").arg(folder));
        return;
    }
    if (!makePartialImage(destination, isoName))
        return;

    _isoTask = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // File and volume names are UTF-8; messages stay in English for the log.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    _isoTask->setProcessEnvironment(environment);
    _isoTask->setStandardInputFile(QProcess::nullDevice());
    _isoTask->setStandardOutputFile(QProcess::nullDevice());
    connect(_isoTask.get(), &QProcess::readyReadStandardError, this, &MakeISOControl::readErrorOutput);
    connect(_isoTask.get(), &QProcess::finished, this, &MakeISOControl::toolFinished);
    connect(_isoTask.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is reported here, as finished does not follow it. After a crash
        // finished does come, and toolFinished reports it; handling it here too would report
        // twice.
        if (error == QProcess::FailedToStart)
            failBeforeRun(
                QStringLiteral("%1 could not be started: %2").arg(_isoTask->program(), _isoTask->errorString()));
    });
    // The absolute folder path begins with "/", so the tool cannot take it for an option.
    _isoTask->start(program, {QStringLiteral("-volid"), isoVolumeName(volName), QStringLiteral("-dvd-video"),
                              QStringLiteral("-output"), _partialPath, QFileInfo(folder).absoluteFilePath()});
}

// Reserves the hidden file beside the target that the tool writes the image into.
bool MakeISOControl::makePartialImage(const QString& destination, const QString& isoName)
{
    // The name must be a single path component, or the image could land outside `destination`.
    if (isoName.isEmpty() || isoName.contains(QLatin1Char('/')) || isoName == QStringLiteral(".")
        || isoName == QStringLiteral("..")) {
        failBeforeRun(QStringLiteral("\"%1\" is not a file name").arg(isoName));
        return false;
    }
    const QDir folder(destination);
    if (destination.isEmpty() || !QFileInfo(destination).isDir()) {
        failBeforeRun(QStringLiteral("cannot write in \"%1\": no such folder").arg(destination));
        return false;
    }
    // Opening it replaces the X's with random characters and creates the file, so the name is
    // taken before the tool starts. It lies in the target's own folder because std::rename cannot
    // move a file between file systems.
    QTemporaryFile partial(folder.absoluteFilePath(QStringLiteral(".") + isoName + QStringLiteral("-XXXXXX")));
    // The file must outlive this local object: the tool writes into it later, and the rename or
    // discard disposes of it.
    partial.setAutoRemove(false);
    if (!partial.open()) {
        failBeforeRun(QStringLiteral("cannot write in \"%1\": %2").arg(destination, partial.errorString()));
        return false;
    }
    _partialPath = partial.fileName();
    _imagePath = folder.absoluteFilePath(isoName);
    return true;
}

void MakeISOControl::readErrorOutput()
{
    const QByteArray chunk = _isoTask->readAllStandardError();
    // The whole output is kept for toolError, while the parser is given only the new bytes.
    _errorOutput += chunk;
    for (const double percent : _progress.feed(chunk))
        sendProgress(static_cast<float>(percent));
}

void MakeISOControl::toolFinished()
{
    // Fetches what is still buffered, so the last lines reach both the parser and the error text.
    readErrorOutput();
    // The order counts: the rename comes last and is reached only after a clean exit with a
    // non-empty file. The size is tested because makePartialImage already created the file, empty.
    // std::rename replaces an existing target, which QFile::rename refuses to do.
    const bool made =
        _isoTask->exitStatus() == QProcess::NormalExit && _isoTask->exitCode() == 0
        && QFileInfo(_partialPath).size() > 0
        && std::rename(QFile::encodeName(_partialPath).constData(), QFile::encodeName(_imagePath).constData()) == 0;
    // QTemporaryFile creates its file for the owner only; this opens the finished image for
    // reading by others (0644).
    if (made)
        QFile::setPermissions(_imagePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther);
    // Taken before discard, which gives up the process that toolError asks for its exit code.
    const std::optional<DCError> error = made ? std::nullopt : toolError();
    if (error)
        WriteLog(QStringLiteral("ISO image not made, genisoimage's status %1:\n%2")
                     .arg(error->code)
                     .arg(QString::fromUtf8(_errorOutput)));
    discard();
    sendFinishWithError(error);
}

// The failure of a finished run: its exit status and what it wrote on its error output, as
// text when that is UTF-8, else as bytes.
std::optional<DCError> MakeISOControl::toolError() const
{
    // The code can be 0 here: the tool ended normally, but the image was empty or could not be
    // renamed.
    DCError error{kErrorDomain, _isoTask->exitCode(), {}};
    if (_errorOutput.isEmpty())
        return error;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError tells something only after
    // this line.
    const QString text = decoder.decode(_errorOutput);
    error.userInfo.insert(DCErrorLogKey, decoder.hasError() ? QVariant(_errorOutput) : QVariant(text));
    return error;
}

void MakeISOControl::failBeforeRun(const QString& why)
{
    WriteLog(QStringLiteral("ISO image not made: %1").arg(why));
    discard();
    sendFinishWithError(DCError{kErrorDomain, -1, {{DCErrorLogKey, why}}});
}

void MakeISOControl::cancel()
{
    discard();
}

// Ends the running tool, if any, and removes the partial image; reports nothing.
void MakeISOControl::discard()
{
    if (_isoTask) {
        std::unique_ptr<QProcess> task = std::move(_isoTask);
        // Disconnected before the kill, because waitForFinished emits finished, and toolFinished
        // would then report a run that was given up.
        task->disconnect(this);
        if (task->state() != QProcess::NotRunning) {
            task->kill();
            // Waits so that the tool has normally stopped writing before its file is removed; this
            // can block the thread for up to 2 s.
            task->waitForFinished(kKillWaitMs);
        }
        // It may be inside its own finished signal.
        task.release()->deleteLater();
    }
    // Empty when no file was reserved, or when an earlier discard dealt with it, so repeated calls
    // do nothing. After a successful rename no file of this name is left to remove.
    if (!_partialPath.isEmpty())
        QFile::remove(_partialPath);
    _partialPath.clear();
    _imagePath.clear();
}
