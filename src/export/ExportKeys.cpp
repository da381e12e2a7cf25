// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportKeys.h"

// Defines the eight setting keys and the list that fixes their order. The list is built from these
// strings on the first call, so that call has to come after they are initialised; later calls
// return the same list.
const QString VideoEncodeKey = QStringLiteral("VideoEncode");
const QString VideoResolutionKey = QStringLiteral("VideoResolution");
const QString VideoFrameRateKey = QStringLiteral("VideoFrameRate");
const QString VideoBitRateKey = QStringLiteral("VideoBitRate");
const QString AudioEncodeKey = QStringLiteral("AudioEncode");
const QString AudioChannelKey = QStringLiteral("AudioChannel");
const QString AudioSampleRateKey = QStringLiteral("AudioSampleRate");
const QString AudioBitRateKey = QStringLiteral("AudioBitRate");

const QStringList& exportSettingKeys()
{
    static const QStringList keys = {VideoEncodeKey, VideoResolutionKey, VideoFrameRateKey,  VideoBitRateKey,
                                     AudioEncodeKey, AudioChannelKey,    AudioSampleRateKey, AudioBitRateKey};
    return keys;
}
