// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/MediaParameter.h"

#include <QString>
#include <QVariantMap>

// The eight setting texts a Formats or Devices page shows, turned into its media record.
struct PageSettingTexts {
    QString videoCodec;    // a codec name of the profile list's "Fcc"
    QString resolution;    // "width*height"
    QString frameRate;     // "29.97 fps"
    QString videoBitrate;  // "1500 kbps"
    QString audioCodec;
    QString channels;      // "Mono", "Stereo", "5.1 Surround"
    QString sampleRate;    // "44100 Hz"
    QString audioBitrate;  // "128 kbps"
};

class PageMediaParameter {
public:
    PageMediaParameter() = delete;

    // The record for `container` (the chosen row's code) and `texts`; codec names go through
    // `profiles`' "Fcc". A resolution that is not digits around one "*" (each up to 2000)
    // leaves width and height at 0. Any channel text that begins with "5.1" gives 6 channels,
    // and on the Formats page's third row (`mainListChoose` 2) the container becomes "MP4 ".
    static MediaParameter make(const QVariantMap& profiles, FourCC container, int mainListChoose,
                               const PageSettingTexts& texts);

    // The channel count of a channel text: 1 for "Mono", 6 for "5.1 …", else 2.
    static int channelCount(const QString& text);
};
