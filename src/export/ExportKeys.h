// SPDX-License-Identifier: GPL-3.0-or-later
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
// The DVD page's choices of outputs (booleans): DVD folder, .dvdmedia package, ISO image,
// burning a disc.
extern const QString DVDPageSaveAsDVDFolderKey;
extern const QString DVDPageSaveAsDVDMediaKey;
extern const QString DVDPageSaveAsISOKey;
extern const QString DVDPageBurningDVDKey;
// The burn's drive (a QPointer<DiscDrive>) and speed (multiples of DVD 1x; -1 the fastest).
extern const QString DVDPageBurningDeviceKey;
extern const QString DVDPageBurningSpeedKey;
// The disc's name.
extern const QString DVDPageDVDNameKey;

// The upload pages' video title.
extern const QString UploadVideoTitleKey;

// The export request the pipeline builds for an export's steps (each key's text is its name):
// task count and index, the bar's start for the current task, each task's share of the bar,
// and the paths of what the steps made.
extern const QString ExportTaskCountKey;
extern const QString ExportCurrentTaskIndexKey;
extern const QString ExportTaskStartProgressKey;
extern const QString ExportConvertTaskProportionKey;
extern const QString ExportUploadTaskProportionKey;
extern const QString ExportMakeTSFolderTaskProportionKey;
extern const QString ExportCopyTSFolderTaskProportionKey;
extern const QString ExportCopyDVDMediaTaskProportionKey;
extern const QString ExportMakeISOTaskProportionKey;
extern const QString ExportCopyISOTaskProportionKey;
extern const QString ExportBurnDVDTaskProportionKey;
extern const QString ExportConvertedFileActualPathKey;
extern const QString ExportTSFolderActualPathKey;
extern const QString ExportISOActualPathKey;
