// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/SysfsDiscDriveMonitor.h"

#include "dvd/DiscDrive.h"
#include "dvd/XorrisoDriveInfo.h"
#include "model/core/GlobalData.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Keeps the list of optical drives and their disc states up to date. A timer runs scan, which
// drops drives that are gone, adds new ones and passes each to updateDrive. That asks trayOf for
// the tray's state and, for a disc not yet known, calls readDisc, which runs xorriso in the
// background and sets the status when it ends. _readers holds the running process of a drive: its
// entry prevents a second read and tells the process's handlers whether their result is still
// wanted.
constexpr int kPollMs = 2000;

QString readLine(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}

// Opens the device without waiting for a disc; -1 when it cannot.
int openDevice(const QString& path)
{
    // O_NONBLOCK lets the open succeed with an empty tray; O_CLOEXEC keeps the descriptor from
    // being inherited by child processes such as xorriso.
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

SysfsDiscDriveMonitor::SysfsDiscDriveMonitor(QObject* parent) : DiscDriveMonitor(parent)
{
    // Set by the test environment, so that no test ever touches a real drive.
    if (qEnvironmentVariableIsSet("EDITOR_NO_DISC_DRIVES"))
        _sysfsFolder.clear();
    connect(&_poll, &QTimer::timeout, this, &SysfsDiscDriveMonitor::scan);
    _poll.start(kPollMs);
    // The first scan waits for the event loop, so the folders can still be set after construction;
    // the timer alone would delay it by 2 s.
    QTimer::singleShot(0, this, &SysfsDiscDriveMonitor::scan);
}

QStringList SysfsDiscDriveMonitor::driveNamesInSysfs() const
{
    QStringList names;
    if (_sysfsFolder.isEmpty())
        return names;
    for (const QString& name :
         QDir(_sysfsFolder).entryList({QStringLiteral("sr*")}, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)) {
        // SCSI type 5: a CD/DVD drive.
        if (readLine(_sysfsFolder + QLatin1Char('/') + name + QStringLiteral("/device/type")) == QStringLiteral("5"))
            names.append(name);
    }
    return names;
}

QString SysfsDiscDriveMonitor::displayNameOf(const QString& name) const
{
    const QString device = _sysfsFolder + QLatin1Char('/') + name + QStringLiteral("/device/");
    const QString title =
        (readLine(device + QStringLiteral("vendor")) + QLatin1Char(' ') + readLine(device + QStringLiteral("model")))
            .simplified();
    // With both files missing the joined text is a single space, which simplified() empties, so
    // the kernel's name, such as "sr0", is shown.
    return title.isEmpty() ? name : title;
}

void SysfsDiscDriveMonitor::scan()
{
    const QStringList names = driveNamesInSysfs();
    for (DiscDrive* drive : drives()) {
        // Drives hold a full path and sysfs gives bare names, so "/dev/sr0" is compared as "sr0".
        if (!names.contains(QFileInfo(drive->devicePath()).fileName())) {
            // The entry is taken out before the drive is removed: a finished signal that still
            // arrives finds no entry and returns without touching the drive.
            if (QProcess* reader = _readers.take(drive))
                reader->deleteLater();
            removeDrive(drive);
        }
    }
    for (const QString& name : names) {
        const QString path = _deviceFolder + QLatin1Char('/') + name;
        const QList<DiscDrive*> known = drives();
        // A drive already listed keeps its object, and with it its status, from scan to scan.
        if (std::none_of(known.begin(), known.end(), [&](DiscDrive* drive) { return drive->devicePath() == path; }))
            addDrive({.displayName = displayNameOf(name), .devicePath = path});
    }
    for (DiscDrive* drive : drives())
        updateDrive(drive);
}

SysfsDiscDriveMonitor::Tray SysfsDiscDriveMonitor::trayOf(const DiscDrive* drive) const
{
    const int fd = openDevice(drive->devicePath());
    if (fd < 0)
        return Tray::Unknown;
    // A failed ioctl returns -1, which ends in the default case as Unknown.
    const int state = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    switch (state) {
    case CDS_DISC_OK: return Tray::DiscIn;
    case CDS_DRIVE_NOT_READY: return Tray::NotReady;
    case CDS_NO_DISC:
    case CDS_TRAY_OPEN: return Tray::NoDisc;
    default: return Tray::Unknown;
    }
}

// A drive that is writing, or whose disc is being read, is left alone.
void SysfsDiscDriveMonitor::updateDrive(DiscDrive* drive)
{
    DiscMediaStatus status = drive->status();
    if (status.busy || _readers.contains(drive))
        return;
    switch (trayOf(drive)) {
    case Tray::NoDisc:
    // Back to the default status, so that the next disc to come in is read afresh.
    case Tray::Unknown: drive->setStatus(DiscMediaStatus{}); break;
    case Tray::NotReady:
        // Only the state changes; the other fields keep the values copied from the drive.
        status.state = DiscMediaStatus::State::InTransition;
        drive->setStatus(status);
        break;
    case Tray::DiscIn:
        // A disc is read once: while its drive stays Present, later scans leave it alone.
        if (status.state != DiscMediaStatus::State::Present)
            readDisc(drive);
        break;
    }
}

void SysfsDiscDriveMonitor::readDisc(DiscDrive* drive)
{
    const QString xorriso = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
    if (xorriso.isEmpty()) {
        WriteLog(QStringLiteral("xorriso is not installed: the disc in %1 cannot be read").arg(drive->devicePath()));
        return;
    }
    drive->setStatus(DiscMediaStatus{DiscMediaStatus::State::InTransition});
    auto* reader = new QProcess(this);
    _readers.insert(drive, reader);
    // Merged, so parse gets the whole report, whichever channel a line was written to.
    reader->setProcessChannelMode(QProcess::MergedChannels);
    reader->setStandardInputFile(QProcess::nullDevice());
    connect(reader, &QProcess::finished, this, [this, drive, reader] {
        if (_readers.value(drive) != reader)
            return;  // the drive went meanwhile
        _readers.remove(drive);
        reader->deleteLater();
        const XorrisoDriveInfo info = XorrisoDriveInfo::parse(QString::fromUtf8(reader->readAll()));
        // A disc's report without a speed gives 0, and the drive then keeps the maximum it had.
        if (info.maximumWriteSpeed > 0)
            drive->setMaximumWriteSpeed(info.maximumWriteSpeed);
        drive->setStatus(info.status);
    });
    connect(reader, &QProcess::errorOccurred, this, [this, drive, reader](QProcess::ProcessError error) {
        // Other errors are left to the finished handler; after a failed start finished never
        // comes, so the reader is cleaned up here.
        if (error != QProcess::FailedToStart || _readers.value(drive) != reader)
            return;
        WriteLog(QStringLiteral("xorriso could not be started: %1").arg(reader->errorString()));
        // With the entry gone, the next scan that finds the disc in the drive tries again.
        _readers.remove(drive);
        reader->deleteLater();
    });
    reader->start(xorriso, XorrisoDriveInfo::arguments(drive->devicePath()));
}

bool SysfsDiscDriveMonitor::eject(DiscDrive* drive)
{
    // The pointer may belong to a drive that a scan has since removed, so it is looked up before
    // it is used.
    if (!hasDrive(drive))
        return false;
    const int fd = openDevice(drive->devicePath());
    const bool ejected = fd >= 0 && ::ioctl(fd, CDROMEJECT, 0) == 0;
    // Saved at once, because close and the logging may overwrite errno. When the open failed, the
    // ioctl is skipped and this is the open's error.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!ejected) {
        WriteLog(QStringLiteral("The disc in %1 could not be ejected: %2")
                     .arg(drive->devicePath(), QString::fromLocal8Bit(strerror(error))));
        return false;
    }
    // Shows the drive as empty right away instead of at the next scan.
    drive->setStatus(DiscMediaStatus{});
    return true;
}
