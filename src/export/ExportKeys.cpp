// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportKeys.h"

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

const QString DVDPageAspectRatioKey = QStringLiteral("DVDPageAspectRatioKey");
const QString DVDPageTVSystemKey = QStringLiteral("DVDPageTVSystemKey");
const QString DVDPageExportQualityKey = QStringLiteral("DVDPageExportQualityKey");
const QString DVDPageDVDFolderPathKey = QStringLiteral("DVDPageDVDFolderPathKey");
const QString DVDPageDVDMediaPathKey = QStringLiteral("DVDPageDVDMediaPathKey");
const QString DVDPageISOPathKey = QStringLiteral("DVDPageISOPathKey");

const QString DVDPageSaveAsDVDFolderKey = QStringLiteral("DVDPageSaveAsDVDFolderKey");
const QString DVDPageSaveAsDVDMediaKey = QStringLiteral("DVDPageSaveAsDVDMediaKey");
const QString DVDPageSaveAsISOKey = QStringLiteral("DVDPageSaveAsISOKey");
const QString DVDPageBurningDVDKey = QStringLiteral("DVDPageBurningDVDKey");
const QString DVDPageBurningDeviceKey = QStringLiteral("DVDPageBurningDeviceKey");
const QString DVDPageBurningSpeedKey = QStringLiteral("DVDPageBurningSpeedKey");
const QString DVDPageDVDNameKey = QStringLiteral("DVDPageDVDNameKey");
const QString UploadVideoTitleKey = QStringLiteral("UploadVideoTitleKey");
const QString ExportTaskCountKey = QStringLiteral("ExportTaskCountKey");
const QString ExportCurrentTaskIndexKey = QStringLiteral("ExportCurrentTaskIndexKey");
const QString ExportTaskStartProgressKey = QStringLiteral("ExportTaskStartProgressKey");
const QString ExportConvertTaskProportionKey = QStringLiteral("ExportConvertTaskProportionKey");
const QString ExportUploadTaskProportionKey = QStringLiteral("ExportUploadTaskProportionKey");
const QString ExportMakeTSFolderTaskProportionKey = QStringLiteral("ExportMakeTSFolderTaskProportionKey");
const QString ExportCopyTSFolderTaskProportionKey = QStringLiteral("ExportCopyTSFolderTaskProportionKey");
const QString ExportCopyDVDMediaTaskProportionKey = QStringLiteral("ExportCopyDVDMediaTaskProportionKey");
const QString ExportMakeISOTaskProportionKey = QStringLiteral("ExportMakeISOTaskProportionKey");
const QString ExportCopyISOTaskProportionKey = QStringLiteral("ExportCopyISOTaskProportionKey");
const QString ExportBurnDVDTaskProportionKey = QStringLiteral("ExportBurnDVDTaskProportionKey");
const QString ExportConvertedFileActualPathKey = QStringLiteral("ExportConvertedFileActualPathKey");
const QString ExportTSFolderActualPathKey = QStringLiteral("ExportTSFolderActualPathKey");
const QString ExportISOActualPathKey = QStringLiteral("ExportISOActualPathKey");
