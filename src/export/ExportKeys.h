#pragma once

#include <QString>
#include <QStringList>

// Keys of the dictionaries the export passes around.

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

// The export request's DVD choices.
extern const QString DVDPageAspectRatioKey;    // 1 for 4:3, any other value 16:9
extern const QString DVDPageTVSystemKey;       // 1 for PAL, any other value NTSC
extern const QString DVDPageExportQualityKey;  // 2 best, 1 better, any other value good
// Where the DVD page's outputs go (absent or empty: not made).
extern const QString DVDPageDVDFolderPathKey;
extern const QString DVDPageDVDMediaPathKey;
extern const QString DVDPageISOPathKey;
