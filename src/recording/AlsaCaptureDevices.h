// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureDevice.h"

#include <QList>
#include <QStringList>

namespace recording {

// The microphones ALSA offers when no sound server runs: one per capture PCM of a sound card,
// opened through its "plughw" name (any rate and channel count; its "hw" name when ALSA names no
// plug for it) and titled "<card>, <PCM>". ALSA's other capture names (plug-ins and
// configuration entries such as rate converters, sound servers, "default" or "null") record
// from no microphone and are never listed; without a sound card nothing is.
class AlsaCaptureDevices {
public:
    // One capture PCM of a sound card, as `arecord -l` and /proc/asound tell it.
    struct Pcm {
        QString cardId;    // "PCH"
        QString cardName;  // "HDA Intel PCH"
        int device = 0;
        QString name;  // "ALC892 Analog"

        friend bool operator==(const Pcm&, const Pcm&) = default;
    };

    // The microphones among ALSA's capture `names` (what `arecord -L` lists, in its order)
    // whose card and device are among the capture `pcms`.
    static QList<CaptureDevice> fromLists(const QStringList& names, const QList<Pcm>& pcms);
    // The capture PCMs of the texts of /proc/asound/cards and /proc/asound/pcm.
    static QList<Pcm> capturePcms(const QString& cards, const QString& pcms);
    // The system's capture PCMs, from /proc/asound; none without ALSA or a sound card.
    static QList<Pcm> systemCapturePcms();
};

}  // namespace recording
