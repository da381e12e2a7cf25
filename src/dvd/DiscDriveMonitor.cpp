// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DiscDriveMonitor.h"

#include "dvd/DiscDrive.h"
#include "dvd/SysfsDiscDriveMonitor.h"

#include <QPointer>

namespace {

// Keeps the list of drives, passes on their state changes, and chooses the monitor that shared()
// returns. The guarded pointer clears itself when an installed monitor is destroyed, so shared()
// then falls back to the system's.
QPointer<DiscDriveMonitor> installedMonitor;

}  // namespace

DiscDriveMonitor::DiscDriveMonitor(QObject* parent) : QObject(parent) {}

DiscDriveMonitor::~DiscDriveMonitor() = default;

bool DiscDriveMonitor::hasDrive(const DiscDrive* drive) const
{
    return drive && _drives.contains(const_cast<DiscDrive*>(drive));
}

DiscDriveMonitor& DiscDriveMonitor::shared()
{
    if (installedMonitor)
        return *installedMonitor;
    static SysfsDiscDriveMonitor* systemMonitor = new SysfsDiscDriveMonitor;
    return *systemMonitor;
}

void DiscDriveMonitor::install(DiscDriveMonitor* monitor)
{
    installedMonitor = monitor;
}

DiscDrive* DiscDriveMonitor::addDrive(const DiscDriveId& id)
{
    auto* drive = new DiscDrive(id, this);
    connect(drive, &DiscDrive::statusChanged, this, &DiscDriveMonitor::driveStatusChanged);
    _drives.append(drive);
    emit driveAppeared(drive);
    return drive;
}

void DiscDriveMonitor::removeDrive(DiscDrive* drive)
{
    // A drive that is not in the list is ignored, so a repeated removal announces nothing.
    if (!_drives.removeOne(drive))
        return;
    // The drive has already left the list, so listeners get false from hasDrive().
    emit driveDisappeared(drive);
    drive->deleteLater();
}
