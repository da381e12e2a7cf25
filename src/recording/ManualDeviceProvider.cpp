// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/ManualDeviceProvider.h"

namespace recording {

// Keeps a device list in memory; plug() and unplug() change it before they send devicesChanged(),
// so a slot that reads devices() gets the new list.
ManualDeviceProvider::ManualDeviceProvider(QList<CaptureDevice> devices, QObject* parent)
    : CaptureDeviceProvider(parent), _devices(std::move(devices))
{
}

void ManualDeviceProvider::plug(const CaptureDevice& device)
{
    if (_devices.contains(device))
        return;
    _devices.append(device);
    emit devicesChanged();
}

void ManualDeviceProvider::unplug(const QString& uniqueID)
{
    const auto removed = _devices.removeIf([&](const CaptureDevice& device) { return device.uniqueID == uniqueID; });
    // An unknown identifier removes nothing and stays silent.
    if (removed > 0)
        emit devicesChanged();
}

}  // namespace recording
