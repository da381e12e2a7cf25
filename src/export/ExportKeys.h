// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Keys of the export setting's dictionary.

// The export setting: eight display strings passed between the pages, the advanced settings
// and the export window (for example "H.264", "1280*720", "29.97 fps", "4000 kbps", "AAC",
// "Stereo", "44100 Hz", "128 kbps").
extern const QString VideoEncodeKey;      // "VideoEncode"
extern const QString VideoResolutionKey;  // "VideoResolution"
extern const QString VideoFrameRateKey;   // "VideoFrameRate"
extern const QString VideoBitRateKey;     // "VideoBitRate"
extern const QString AudioEncodeKey;      // "AudioEncode"
extern const QString AudioChannelKey;     // "AudioChannel"
extern const QString AudioSampleRateKey;  // "AudioSampleRate"
extern const QString AudioBitRateKey;     // "AudioBitRate"
// The eight in that order.
const QStringList& exportSettingKeys();
