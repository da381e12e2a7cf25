// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/DiscDrive.h"

DiscDrive::DiscDrive(const QString& displayName, const QString& devicePath, QObject* parent)
    : QObject(parent), _displayName(displayName), _devicePath(devicePath)
{
}

void DiscDrive::setStatus(const DiscMediaStatus& status)
{
    if (status == _status)
        return;
    _status = status;
    emit statusChanged(this);
}
