// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DiscDrive.h"

#include <QList>
#include <QObject>
#include <QString>

// The optical drives of the machine and the discs in them. Drives are added and removed by
// the monitor (which owns them) and announced by the signals below, on the main thread. The
// program uses the system's monitor (`SysfsDiscDriveMonitor`); tests install one whose
// drives are xorriso "stdio:" pseudo-drives on image files.
class DiscDriveMonitor : public QObject {
    Q_OBJECT
public:
    explicit DiscDriveMonitor(QObject* parent = nullptr);
    ~DiscDriveMonitor() override;

    // The drives, in the order they appeared.
    QList<DiscDrive*> drives() const { return _drives; }
    // Whether `drive` is (still) one of this monitor's drives.
    bool hasDrive(const DiscDrive* drive) const;

    // Ejects the disc of `drive`; false, with a log line, when it cannot.
    virtual bool eject(DiscDrive* drive) = 0;

    // The installed monitor, else the system's (made on first use).
    static DiscDriveMonitor& shared();
    // Installs `monitor` (not owned); nullptr goes back to the system's.
    static void install(DiscDriveMonitor* monitor);

signals:
    void driveAppeared(DiscDrive* drive);
    // Sent while the drive still exists; it is deleted on a later turn of the event loop.
    void driveDisappeared(DiscDrive* drive);
    void driveStatusChanged(DiscDrive* drive);

protected:
    // Adds a drive the monitor has found and announces it.
    DiscDrive* addDrive(const DiscDriveId& id);
    // Announces that `drive` is gone and deletes it later.
    void removeDrive(DiscDrive* drive);

private:
    QList<DiscDrive*> _drives;
};
