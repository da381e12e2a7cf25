// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace recording {

// What a capture device delivers: pictures, sound, or both in one stream (a camcorder).
enum class CaptureMediaType { Video, Sound, Muxed };

// One capture device as the device lists show it, and what FFmpeg needs to open it: the
// libavdevice input format ("video4linux2", "pulse", "alsa", "lavfi"), the device's name for
// that format and the format's options. Two devices are the same device when their unique
// identifiers are equal.
struct CaptureDevice {
    QString uniqueID;
    QString localizedDisplayName;
    CaptureMediaType mediaType = CaptureMediaType::Video;
    QString inputFormat;
    QString url;
    QList<QPair<QByteArray, QByteArray>> options;

    // Whether the device delivers pictures / sound.
    bool providesVideo() const { return mediaType != CaptureMediaType::Sound; }
    bool providesAudio() const { return mediaType != CaptureMediaType::Video; }
    // A generated source counts its own time from 0; devices stamp what they capture with one
    // of the system's clocks.
    bool countsOwnTime() const { return inputFormat == QLatin1String("lavfi"); }

    friend bool operator==(const CaptureDevice& a, const CaptureDevice& b) { return a.uniqueID == b.uniqueID; }

    // A device of an FFmpeg input format, identified as "<format>:<url>".
    static CaptureDevice make(CaptureMediaType type, const QString& inputFormat, const QString& url,
                              const QString& displayName);
    // A device made of a libavfilter graph (FFmpeg's "lavfi" input): generated pictures and
    // sound that stand in for hardware. A muxed graph names its outputs [out0] and [out1].
    static CaptureDevice lavfi(CaptureMediaType type, const QString& graph, const QString& displayName);
};

}  // namespace recording
