// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DiscDrive.h"
#include "dvd/DiscDriveMonitor.h"

#include <QList>
#include <QPointer>

namespace dvdtest {

// A drive monitor whose drives are xorriso "stdio:" pseudo-drives on image files, with the
// disc states the test sets. It installs itself while it lives; ejecting takes the disc out
// and is written down.
class FakeDiscDriveMonitor : public DiscDriveMonitor {
public:
    FakeDiscDriveMonitor() { install(this); }
    ~FakeDiscDriveMonitor() override { install(nullptr); }

    // A drive writing to `imagePath`, fastest `maximumSpeed` × DVD 1x, without a disc.
    DiscDrive* addPseudoDrive(const QString& name, const QString& imagePath, int maximumSpeed = 16);
    void unplug(DiscDrive* drive) { removeDrive(drive); }

    bool eject(DiscDrive* drive) override;
    QList<QPointer<DiscDrive>> ejected;

    // Disc states.
    static DiscMediaStatus noDisc() { return {}; }
    static DiscMediaStatus blankDisc(qint64 freeBytes, bool doubleLayer = false);
    static DiscMediaStatus writtenDisc();
};

}  // namespace dvdtest
