// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureDevice.h"

#include <QList>
#include <QObject>

namespace recording {

// Where the capture engine learns which devices exist. The system's devices come from
// FFmpegDeviceProvider; tests and benchmarks plug generated ones in (ManualDeviceProvider).
// Main thread only.
class CaptureDeviceProvider : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The devices present now, in the system's order.
    virtual QList<CaptureDevice> devices() const = 0;

signals:
    // Devices came or went; devices() gives the new list.
    void devicesChanged();
};

}  // namespace recording
