// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/CaptureDevice.h"

namespace recording {

// Builds devices whose identifier joins format and url, so one url under two formats makes two
// devices. lavfi() uses make() as well: the graph "sine" is identified as "lavfi:sine". The
// options start out empty.
CaptureDevice CaptureDevice::make(CaptureMediaType type, const QString& inputFormat, const QString& url,
                                  const QString& displayName)
{
    CaptureDevice device;
    device.uniqueID = inputFormat + QLatin1Char(':') + url;
    device.localizedDisplayName = displayName;
    device.mediaType = type;
    device.inputFormat = inputFormat;
    device.url = url;
    return device;
}

CaptureDevice CaptureDevice::lavfi(CaptureMediaType type, const QString& graph, const QString& displayName)
{
    return make(type, QStringLiteral("lavfi"), graph, displayName);
}

}  // namespace recording
