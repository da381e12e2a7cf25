// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureDeviceProvider.h"

namespace recording {

// Devices its owner plugs in and unplugs: generated sources for tests and benchmarks, or a
// fixed list. Each change is announced at once.
class ManualDeviceProvider : public CaptureDeviceProvider {
    Q_OBJECT

public:
    explicit ManualDeviceProvider(QList<CaptureDevice> devices = {}, QObject* parent = nullptr);

    QList<CaptureDevice> devices() const override { return _devices; }

    // Adds the device at the end of the list (a device already there is left as it is).
    void plug(const CaptureDevice& device);
    // Removes the device with that identifier, when there is one.
    void unplug(const QString& uniqueID);

private:
    QList<CaptureDevice> _devices;
};

}  // namespace recording
