// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/GlobalKeys.h"

// Defines the shared text constants that name notifications, dictionary entries, stored
// preferences and files, so that code on both sides of an exchange uses one spelling. EDITOR_KEY
// turns the identifier itself into the text, so renaming such a constant also changes the text;
// EDITOR_KEY_TEXT keeps the two apart. For a stored preference a changed text means that the value
// saved under the old one is no longer found. A const at namespace scope is private to its file
// unless declared extern beforehand, so a new constant needs that declaration in the header to be
// shared.
#define EDITOR_KEY(name) const QString name = QStringLiteral(#name)
#define EDITOR_KEY_TEXT(name, text) const QString name = QStringLiteral(text)

// MoviesProductFolder() and ApplicationSupportFolder() both end in this name, so changing it makes
// the program look for the user's projects and media lists in other folders.
EDITOR_KEY_TEXT(ProductFolderName, "Dravonix Video Editor");
EDITOR_KEY_TEXT(ProductBrandName, "Dravonix");

EDITOR_KEY(ProjectContentDidChangedNotification);
EDITOR_KEY(NeedReloadTimelineNotification);
EDITOR_KEY(PlayerUpdateNotification);

EDITOR_KEY(kVideoStreamKey);
EDITOR_KEY(kAudioStreamKey);
EDITOR_KEY(kStreamTypeKey);
EDITOR_KEY_TEXT(kResourceTypeKey, "type");

// The file, its video and its audio have separate duration and bitrate texts, so one dictionary
// can hold all of them without a clash.
EDITOR_KEY_TEXT(kMediaDurationKey, "duration");
EDITOR_KEY_TEXT(kMediaBitrateKey, "bitrate");
EDITOR_KEY_TEXT(kMediaFileTypeKey, "filetype");
EDITOR_KEY_TEXT(kMediaVideoTypeKey, "videotype");
EDITOR_KEY_TEXT(kMediaVideoDurationKey, "videoduration");
EDITOR_KEY_TEXT(kMediaVideoBitrateKey, "videobitrate");
EDITOR_KEY_TEXT(kMediaResolutionKey, "resolution");
EDITOR_KEY_TEXT(kMediaRatioKey, "ratio");
EDITOR_KEY_TEXT(kMediaFrameRateKey, "framerate");
EDITOR_KEY_TEXT(kMediaAudioTypeKey, "audiotype");
EDITOR_KEY_TEXT(kMediaAudioDurationKey, "audioduration");
EDITOR_KEY_TEXT(kMediaAudioBitrateKey, "audiobitrate");
EDITOR_KEY_TEXT(kMediaSampleRateKey, "samplerate");
EDITOR_KEY_TEXT(kMediaChannelsKey, "channels");

EDITOR_KEY(ResourceObjectKey);
EDITOR_KEY(FilePathKey);

EDITOR_KEY(kPlayerDidStopKey);

EDITOR_KEY(PlayerPosDidChangedNotification);

EDITOR_KEY_TEXT(kPIPPointXKey, "PointX");
EDITOR_KEY_TEXT(kPIPPointYKey, "PointY");
EDITOR_KEY_TEXT(kPIPScaleWidthKey, "ScaleWidth");
EDITOR_KEY_TEXT(kPIPScaleHeightKey, "ScaleHeight");
EDITOR_KEY_TEXT(kPIPAngleKey, "Angle");
EDITOR_KEY_TEXT(kTextStartColorKey, "TextStartColor");
EDITOR_KEY_TEXT(kTextEndColorKey, "TextEndColor");
EDITOR_KEY_TEXT(kTextColorEnabledKey, "TextColorEnabled");
EDITOR_KEY_TEXT(kBorderStartColorKey, "BorderStartColor");
EDITOR_KEY_TEXT(kBorderEndColorKey, "BorderEndColor");
EDITOR_KEY_TEXT(kBorderColorEnabledKey, "BorderColorEnabled");

EDITOR_KEY(NLEResourceLibInitFinishNotification);
EDITOR_KEY(MediaThumbnailsDidArriveNotification);

EDITOR_KEY(ImportFileDidStartNotification);
EDITOR_KEY(ImportingFileNotification);
EDITOR_KEY(ImportFileDidEndNotification);

EDITOR_KEY(ResourceDidSelectedToPlayNotification);
EDITOR_KEY(SnapshotDidFinishedNotification);
EDITOR_KEY(PlaySliderBarDidChangeValueNotification);
EDITOR_KEY(MediaBrowserPlayerStateChangedNotification);
EDITOR_KEY(AllowMediaBrowserUseCodecNotification);
EDITOR_KEY(VideoRecorderDidFinishedNotification);

EDITOR_KEY(ConvertProgressNotification);
EDITOR_KEY(ConvertDidEndNotification);
EDITOR_KEY(ConvertDidFailedNotification);
EDITOR_KEY(ExportQuitAdvancedSettingNotification);
EDITOR_KEY(ExportDVDCreateTSFolderProgressNotification);
EDITOR_KEY(ExportDVDBurnProgressNotification);
EDITOR_KEY(ExportDVDBurnDidFinishNotification);
EDITOR_KEY(ExportDVDBurnDidFaildNotification);
EDITOR_KEY_TEXT(DCErrorLogKey, "Log");

EDITOR_KEY(RecordVideoSelectedDevice);
EDITOR_KEY(RecordAudioSelectedDevice);

EDITOR_KEY(NSResourceItemPboardType);

// The video list repeats "dat" on purpose: it is the list the failed-import statistics use.
EDITOR_KEY_TEXT(SupportVideoFileExtensionKey,
                "avi;flv;mpg;mp4;m4v;3gp;3g2;3gpp;mov;ts;tp;trp;m2ts;mts;mkv;dv;wmv;mod;asf;dat;"
                "f4v;vob;rm;rmvb;evo;dat;tod;divx;ogv;vro");
// This is one text, to be split at the semicolons before use; its parts are lower case without
// dots, the form GlobalFunction::allFilesInDirectory() compares with.
EDITOR_KEY_TEXT(SupportAudioFileExtensionKey,
                "mp3;aac;ac3;m4a;wma;mka;wav;flac;ogg;ape;mp2;amr;aiff;caf;aif;au;ogg;ra;cue");
EDITOR_KEY_TEXT(SupportPictureFileExtensionKey, "bmp;dib;jpg;jpeg;jpe;jfif;tif;tiff;gif;png");

// These are bare file names; the code that opens them has to add the folder.
EDITOR_KEY_TEXT(TextResourceFavoriteFileName, "TextFavorite.plist");
EDITOR_KEY_TEXT(EffectResourceFavoriteFileName, "EffectFavorite.plist");
EDITOR_KEY_TEXT(PIPResourceFavoriteFileName, "PiPFavorite.plist");
EDITOR_KEY_TEXT(TransitionResourceFavoriteFileName, "TransitionFavorite.plist");
EDITOR_KEY_TEXT(IntroResourceFavoriteFileName, "IntroFavorite.plist");

EDITOR_KEY_TEXT(DefaultBookMarkKeyValue, "tqBookmarkURL");
EDITOR_KEY_TEXT(DefaultVOBRepairPath, "VOBRepair");
EDITOR_KEY(DefaultOpenVideoPathKey);
EDITOR_KEY(MediaResourcesFilter);
EDITOR_KEY(MediaResourcesSort);
EDITOR_KEY(JumpAfterInstallKey);
EDITOR_KEY(LastVideoFolderKey);
EDITOR_KEY(LastAudioFolderKey);
EDITOR_KEY(YoutubeAccountKey);
EDITOR_KEY(YoutubeAccountNameKey);

// The keys from here to LastVideoRecordFolderKey serve both g_dicPreferences and the user
// defaults. InitPreferencesData() loads them and SavePreferencesData() writes them back, so a new
// one of this kind has to be added to both.
EDITOR_KEY(PreSnapshotFolderKey);
EDITOR_KEY(PreYoutubeUploadFolderKey);
EDITOR_KEY(PreEchoCancellationKey);
EDITOR_KEY(PreOpenSnapshotFolderKey);
EDITOR_KEY(PreOpenOutputFolderKey);
EDITOR_KEY(PreTipsVoiceKey);
EDITOR_KEY(PreCheckUpdateModeKey);
EDITOR_KEY(PreYoutubeClientIdKey);
EDITOR_KEY(PreFacebookClientIdKey);
EDITOR_KEY(LastVideoRecordFolderKey);
// This folder and the output folders below are read through ReadPreferencePath(), but
// SavePreferencesData() does not write them: a change made only in g_dicPreferences is not kept by
// it.
EDITOR_KEY(LastProjectSaveFolderKey);
EDITOR_KEY(OutputFolderKey);
// The stored text differs from the identifier here, and folders already saved are found only under
// this text.
EDITOR_KEY_TEXT(AppleFormatOutputFolderKey, "QuickTimeFormatOutputFolderKey");
EDITOR_KEY(DevicesFomatOutputFolderKey);
EDITOR_KEY(DVDFolderOutputFolderKey);
EDITOR_KEY(DVDMediaOutputFolderKey);
EDITOR_KEY(ISOOutputFolderKey);
// The three list paths are rebuilt from ApplicationSupportFolder() at each start and not read from
// the user defaults. They share one folder, so InitGlobalData() makes it from this path alone.
EDITOR_KEY(RecordedVideoPlistFilePathKey);
EDITOR_KEY(SnapshotPlistFilePathKey);
EDITOR_KEY(OutputPlistFilePathKey);
EDITOR_KEY(RecentlyOpenedProjectFilesKey);
// InitPreferencesData() reads the stored flag, then InitGlobalData() sets the entry in
// g_dicPreferences to false without touching the stored one.
EDITOR_KEY(ForceQuitApplicatinKey);

// The texts of this group drop the "AppSetting" prefix and the "Key" ending. Their spelling,
// "Charater" included, has to match the entry's name letter for letter.
EDITOR_KEY_TEXT(AppSettingDVDBurningSpeedKey, "DVDBurningSpeed");
EDITOR_KEY_TEXT(AppSettingDefaultDVDNameKey, "DefaultDVDName");
EDITOR_KEY_TEXT(AppSettingFileNameInvalidCharaterSetKey, "FileNameInvalidCharaterSet");
EDITOR_KEY_TEXT(AppSettingDVDNameInvalidCharaterSetKey, "DVDNameInvalidCharaterSet");
EDITOR_KEY_TEXT(AppSettingURLCodeKey, "URLCode");
EDITOR_KEY_TEXT(AppSettingMessageCodeKey, "MessageCode");
