// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/PageMediaParameter.h"

#include "export/ExportControl.h"
#include "export/LeadingNumber.h"
#include "export/ProfileList.h"

// Turns the texts of a settings page into one media record, looking codec names up in the profile
// list and reading numbers from the start of their texts. The container is stored first and may be
// replaced once the channel count is known, so the channel step has to come after it.
MediaParameter PageMediaParameter::make(const QVariantMap& profiles, FourCC container, int mainListChoose,
                                        const PageSettingTexts& texts)
{
    MediaParameter record{};
    record.dwFourCC = container;

    record.video.dwFourCC = ProfileList::codecCode(profiles, texts.videoCodec);
    if (const std::optional<QSize> size = ExportControl::changeStrForResolution(texts.resolution)) {
        record.video.nWidth = size->width();
        record.video.nHeight = size->height();
    }
    record.video.dFrameRate = leadingDecimal(texts.frameRate);
    // The text counts in thousands and the record in single bits per second: "1500 kbps" is stored
    // as 1500000.
    record.video.nBitrate = leadingInteger(texts.videoBitrate) * 1000;

    record.audio.dwFourCC = ProfileList::codecCode(profiles, texts.audioCodec);
    record.audio.nChannels = channelCount(texts.channels);
    if (record.audio.nChannels == 6 && mainListChoose == 2)
        record.dwFourCC = "MP4 "_fcc;
    record.audio.nSampleRate = leadingInteger(texts.sampleRate);
    record.audio.nBitrate = leadingInteger(texts.audioBitrate) * 1000;
    return record;
}

int PageMediaParameter::channelCount(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("Mono"))
        return 1;
    // Only the beginning is compared here, while "Mono" must match whole; an empty or unknown text
    // falls through to 2.
    if (trimmed.startsWith(QLatin1String("5.1")))
        return 6;
    return 2;
}
