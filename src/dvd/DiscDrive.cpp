// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DiscDrive.h"

// Keeps one drive's identity and last known disc state, and signals a state only when it differs
// from the last.
DiscDrive::DiscDrive(const DiscDriveId& id, QObject* parent)
    : QObject(parent), _displayName(id.displayName), _devicePath(id.devicePath)
{
}

void DiscDrive::setStatus(const DiscMediaStatus& status)
{
    if (status == _status)
        return;
    _status = status;
    emit statusChanged(this);
}
