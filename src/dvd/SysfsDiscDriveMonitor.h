// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DiscDriveMonitor.h"

#include <QHash>
#include <QTimer>

class QProcess;

// The machine's optical drives: the block devices "sr*" of /sys/class/block, looked at every
// 2 s. The tray's state is asked of the kernel (cheap, every time); the disc's details are
// read with xorriso only when a disc has come in, so a drive is not spun up by polling.
class SysfsDiscDriveMonitor : public DiscDriveMonitor {
    Q_OBJECT
public:
    explicit SysfsDiscDriveMonitor(QObject* parent = nullptr);

    bool eject(DiscDrive* drive) override;

    // The folder that lists the block devices (tests use a folder of their own).
    void setSysfsFolder(const QString& folder) { _sysfsFolder = folder; }
    // The folder of the device files ("/dev"; tests use a folder of their own).
    void setDeviceFolder(const QString& folder) { _deviceFolder = folder; }
    // Looks at the drives now.
    void scan();

private:
    enum class Tray { NoDisc, NotReady, DiscIn, Unknown };

    QStringList driveNamesInSysfs() const;
    QString displayNameOf(const QString& name) const;
    Tray trayOf(const DiscDrive* drive) const;
    void updateDrive(DiscDrive* drive);
    void readDisc(DiscDrive* drive);

    QString _sysfsFolder = QStringLiteral("/sys/class/block");
    QString _deviceFolder = QStringLiteral("/dev");
    QTimer _poll;
    QHash<DiscDrive*, QProcess*> _readers;
};
