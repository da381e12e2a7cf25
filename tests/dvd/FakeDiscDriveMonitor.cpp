// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeDiscDriveMonitor.h"

namespace dvdtest {

// Gives tests drives whose device path is "stdio:" plus an image file, and builds the disc states
// to put in them; ejecting logs the drive, then sets its status to no disc and reports success.
DiscDrive* FakeDiscDriveMonitor::addPseudoDrive(const QString& name, const QString& imagePath, int maximumSpeed)
{
    DiscDrive* drive = addDrive({.displayName = name, .devicePath = QStringLiteral("stdio:") + imagePath});
    drive->setMaximumWriteSpeed(maximumSpeed);
    return drive;
}

bool FakeDiscDriveMonitor::eject(DiscDrive* drive)
{
    ejected.append(drive);
    drive->setStatus(noDisc());
    return true;
}

DiscMediaStatus FakeDiscDriveMonitor::blankDisc(qint64 freeBytes, bool doubleLayer)
{
    // Free space is counted in whole blocks: the division drops a remainder smaller than
    // kBlockBytes.
    return {DiscMediaStatus::State::Present, true, freeBytes / DiscMediaStatus::kBlockBytes, doubleLayer, false};
}

DiscMediaStatus FakeDiscDriveMonitor::writtenDisc()
{
    return {DiscMediaStatus::State::Present, false, 0, false, false};
}

}  // namespace dvdtest
