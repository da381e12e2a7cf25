// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DVDBurnController.h"

#include "dvd/DVDNotices.h"
#include "dvd/DiscDrive.h"
#include "dvd/DiscDriveMonitor.h"
#include "dvd/DvdImageCheck.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Runs one burn at a time as a child process and turns its output into notices. beginBurn checks
// the request, marks the drive busy and starts the tool; the lines it prints feed the progress,
// the failure messages and the completion flag. A good run ends in burnFinished; a bad exit, a
// tool that cannot start or a lost drive ends in fail. Both call endBurn, which empties _burn, the
// sign of a running burn, before the closing notice is posted.
constexpr int kKillWaitMs = 2000;
const QString kDefaultTitle = QStringLiteral("Whoops! Burning failed.");
const QString kDefaultTip = QStringLiteral(
    "It might be caused by drive overheating or some compatible problem of the blank disc, Please cool off the DVD "
    "drive or try again with another blank disc.");

}  // namespace

DVDBurnController::DVDBurnController(QObject* parent) : QObject(parent) {}

DVDBurnController::~DVDBurnController()
{
    if (_burn) {
        // Disconnected first, so the kill cannot come back as a failed burn and post a notice.
        _burn->disconnect(this);
        _burn->kill();
        _burn->waitForFinished(kKillWaitMs);
    }
}

// The path is searched at each call; an empty answer means the tool was not found, and beginBurn
// then refuses.
QString DVDBurnController::burnerPath() const
{
    return _burnerPath.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("xorriso")) : _burnerPath;
}

int DVDBurnController::requestedSpeed(int speed, int maximum)
{
    if (speed <= 0)
        return std::max(maximum, 0);
    // With a maximum of 8, a request for 16 gives 8 and one for 4 stays 4; with the maximum
    // unknown (0), 16 stays 16.
    return maximum > 0 ? std::min(speed, maximum) : speed;
}

QStringList DVDBurnController::burnArguments(const QString& image, const QString& devicePath, int speed)
{
    // "d": the speed counts in DVD 1x; 0 is the drive's fastest. No verify is xorriso's default.
    return {QStringLiteral("-as"),
            QStringLiteral("cdrecord"),
            QStringLiteral("-v"),
            QStringLiteral("dev=") + devicePath,
            QStringLiteral("-dao"),
            QStringLiteral("-eject"),
            speed > 0 ? QStringLiteral("speed=%1d").arg(speed) : QStringLiteral("speed=0"),
            QStringLiteral("-data"),
            QFileInfo(image).absoluteFilePath()};
}

bool DVDBurnController::beginBurn(const QString& image, int speed, DiscDrive* drive)
{
    if (image.isEmpty() || !QFileInfo(image).isFile()) {
        WriteLog(QStringLiteral("burn iso file  not  exist! \n"));
        return false;
    }
    if (!isDvdVideoImage(image)) {
        WriteLog(QStringLiteral("Not burnt: %1 is not a DVD-Video image").arg(image));
        return false;
    }
    if (!drive || isBurning()) {
        WriteLog(QStringLiteral("Not burnt: %1")
                     .arg(drive ? QStringLiteral("a burn is running") : QStringLiteral("no drive")));
        return false;
    }
    const QString program = burnerPath();
    if (program.isEmpty()) {
        WriteLog(QStringLiteral("Not burnt: xorriso is not installed"));
        return false;
    }

    _drive = drive;
    _lines = {};
    _messages.clear();
    _completed = false;
    // The 1.0 left by a finished burn would make postProgress hold back every lower value of this
    // one.
    _progress = -1;
    // Read, changed and written back, so that only the busy mark differs.
    DiscMediaStatus status = drive->status();
    status.busy = true;
    drive->setStatus(status);
    _monitor = &DiscDriveMonitor::shared();
    connect(_monitor, &DiscDriveMonitor::driveDisappeared, this, &DVDBurnController::driveDisappeared);

    const int requested = requestedSpeed(speed, drive->maximumWriteSpeed());
    const QStringList arguments = burnArguments(image, drive->devicePath(), requested);
    qInfo().noquote() << "beginBrun track:" << program << arguments.join(QLatin1Char(' '));
    _burn = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // messages read below are English
    _burn->setProcessEnvironment(environment);
    // Merged, so messages reach readLine whichever channel the tool prints them on.
    _burn->setProcessChannelMode(QProcess::MergedChannels);
    _burn->setStandardInputFile(QProcess::nullDevice());
    connect(_burn.get(), &QProcess::readyReadStandardOutput, this, &DVDBurnController::readOutput);
    connect(_burn.get(), &QProcess::finished, this, &DVDBurnController::burnFinished);
    // Queued: a program that cannot start reports it inside start(), before beginBurn answers.
    QProcess* burn = _burn.get();
    connect(
        burn, &QProcess::errorOccurred, this,
        [this, burn](QProcess::ProcessError error) {
            // By the time the queued call runs this burn may have ended and another begun; the
            // comparison drops the stale call before the old pointer is used.
            if (error == QProcess::FailedToStart && _burn.get() == burn)
                fail(QStringLiteral("%1 could not be started: %2").arg(burn->program(), burn->errorString()));
        },
        Qt::QueuedConnection);
    _burn->start(program, arguments);
    // True means only that the start was asked for; a program that cannot start is told later by
    // the failure notice.
    return true;
}

void DVDBurnController::readOutput()
{
    for (const QString& line : _lines.feed(_burn->readAllStandardOutput()))
        readLine(line);
}

// "xorriso : UPDATE :   16 of   57 MB written (fifo 99%) …", "Writing to '…' completed
// successfully.", "libburn : SORRY : …", "xorriso : FAILURE : …".
void DVDBurnController::readLine(const QString& line)
{
    static const QRegularExpression written(QStringLiteral("(\\d+) of\\s+(\\d+) MB written"));
    static const QRegularExpression message(QStringLiteral("^\\S+ : (?:SORRY|FAILURE|FATAL|ABORT) : (.*)$"));
    if (const QRegularExpressionMatch match = written.match(line); match.hasMatch()) {
        const double total = match.captured(2).toDouble();
        // Guards the division against a total of 0. "16 of   57 MB written" gives 16 / 57, about
        // 0.28.
        if (total > 0)
            postProgress(std::clamp(match.captured(1).toDouble() / total, 0.0, 1.0));
    } else if (line.startsWith(QStringLiteral("Writing to "))
               && line.contains(QStringLiteral("completed successfully"))) {
        // Not yet a success: burnFinished also wants a normal exit with status 0.
        _completed = true;
    } else if (const QRegularExpressionMatch match = message.match(line); match.hasMatch()) {
        // Only the text after the severity is kept, so "libburn : SORRY : Drive busy" adds "Drive
        // busy".
        _messages.append(match.captured(1).trimmed());
    }
}

void DVDBurnController::postProgress(double progress)
{
    // An equal value passes and is posted again.
    if (progress < _progress)
        return;  // the written count never goes back
    _progress = progress;
    qInfo("                    BurndValue  =  %f", progress);
    notice::ExportDVDBurnProgress.postOnMainThread({}, {progress}, false);
}

void DVDBurnController::burnFinished()
{
    // The completion line may be among the last bytes, and the test below depends on it.
    readOutput();
    const bool ok = _burn->exitStatus() == QProcess::NormalExit && _burn->exitCode() == 0 && _completed;
    if (!ok) {
        fail(QStringLiteral("xorriso's status %1").arg(_burn->exitCode()));
        return;
    }
    WriteLog(QStringLiteral("          the   Burn  is    end\n  "));
    // Must come before endBurn, which clears _drive.
    if (_drive)
        _drive->setStatus(DiscMediaStatus{});  // written and ejected
    endBurn();
    // Brings the progress to the full 1.0 even when the last count read fell short, ahead of the
    // finish notice.
    postProgress(1.0);
    platform::NotificationCenter::defaultCenter().postNotificationNameOnMainThread(ExportDVDBurnDidFinishNotification,
                                                                                   {}, {}, false);
}

void DVDBurnController::driveDisappeared(DiscDrive* drive)
{
    // The monitor speaks of whichever drive goes; only the one in use ends the burn.
    if (drive == _drive)
        fail(QStringLiteral("the drive %1 disappeared").arg(drive->devicePath()));
}

void DVDBurnController::fail(const QString& why)
{
    // Only the first failure counts: endBurn empties _burn, so a later call posts no second
    // notice.
    if (!_burn)
        return;
    // With messages A, B and C the title is A and the tip is B and C on two lines; with A alone
    // the tip is the default text.
    const QString title =
        _messages.isEmpty() ? platform::LocalizedString(kDefaultTitle, kDefaultTitle) : _messages.first();
    const QStringList rest = _messages.mid(1);
    const QString tip =
        rest.isEmpty() ? platform::LocalizedString(kDefaultTip, kDefaultTip) : rest.join(QLatin1Char('\n'));
    WriteLog(QStringLiteral("Burn is failed: %1\n%2").arg(why, _messages.join(QLatin1Char('\n'))));
    if (_drive) {
        // Unlike after a success, the rest of the drive's status stays as it was.
        DiscMediaStatus status = _drive->status();
        status.busy = false;
        _drive->setStatus(status);
    }
    endBurn();
    notice::ExportDVDBurnDidFaild.postOnMainThread({}, {title, tip}, false);
}

// Lets go of the tool (killing it if it still runs) and of the drive.
void DVDBurnController::endBurn()
{
    if (_monitor)
        disconnect(_monitor, &DiscDriveMonitor::driveDisappeared, this, &DVDBurnController::driveDisappeared);
    // Needs a burn in _burn, which is used below without a test. Moving it out makes isBurning
    // false from here on.
    std::unique_ptr<QProcess> burn = std::move(_burn);
    // Comes before the kill: a finished signal reaching burnFinished now would find _burn null.
    burn->disconnect(this);
    if (burn->state() != QProcess::NotRunning) {
        burn->kill();
        burn->waitForFinished(kKillWaitMs);
    }
    burn.release()->deleteLater();  // it may be inside its own signal
    _drive.clear();
}
