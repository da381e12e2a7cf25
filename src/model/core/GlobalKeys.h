// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Notification names, preference and settings keys, file names and other texts shared across
// the editor, each defined once. What a notice carries is in NotificationPayloads.h. A constant's value is its own name
// unless the definition in GlobalKeys.cpp gives another text.

#include <QString>

// Product names: the folder name under Movies and the data folder, and the log's brand.
extern const QString ProductFolderName;
extern const QString ProductBrandName;

// Project and editing notices (the first carries ProjectEdited).
extern const QString ProjectContentDidChangedNotification;
extern const QString NeedReloadTimelineNotification;
extern const QString PlayerUpdateNotification;

// Stream dictionaries (the project's, a clip's or a resource's streams for a player): the
// video and audio streams as std::shared_ptr<ComObject> holders of IMediaStream, the kind
// of streams (0 a library resource, 1 the whole timeline, 2 one clip) and, for a resource,
// its resource type (value "type"; 1 is a media file).
extern const QString kVideoStreamKey;
extern const QString kAudioStreamKey;
extern const QString kStreamTypeKey;
// A library resource's streams also carry its resource type ("type").
extern const QString kResourceTypeKey;

// Media properties of a library resource (CommonResource::property): lengths in seconds,
// bit rates, codes of four characters, "<width>*<height> " sizes and ratios, frame rates,
// sample rates and channel counts.
extern const QString kMediaDurationKey;
extern const QString kMediaBitrateKey;
extern const QString kMediaFileTypeKey;
extern const QString kMediaVideoTypeKey;
extern const QString kMediaVideoDurationKey;
extern const QString kMediaVideoBitrateKey;
extern const QString kMediaResolutionKey;
extern const QString kMediaRatioKey;
extern const QString kMediaFrameRateKey;
extern const QString kMediaAudioTypeKey;
extern const QString kMediaAudioDurationKey;
extern const QString kMediaAudioBitrateKey;
extern const QString kMediaSampleRateKey;
extern const QString kMediaChannelsKey;

// A media-statistics record of a resource added to the media list: the CommonResource and
// its file path.
extern const QString ResourceObjectKey;
extern const QString FilePathKey;

// A player's stream ended while it was playing (object: the player); on the main thread.
extern const QString kPlayerDidStopKey;

// The preview's position moved (object: the preview pane), from any thread; carries a
// PlayerPosition.
extern const QString PlayerPosDidChangedNotification;

// A picture-in-picture placement (PIPClip): the centre ("PointX", "PointY") and size
// ("ScaleWidth", "ScaleHeight") as float fractions of the frame, y from the top, and the
// angle ("Angle", double degrees, clockwise on the screen).
extern const QString kPIPPointXKey;
extern const QString kPIPPointYKey;
extern const QString kPIPScaleWidthKey;
extern const QString kPIPScaleHeightKey;
extern const QString kPIPAngleKey;

// A title's face-colour dictionary (TitleClip getColorAtIndex, setColor): start and end colour
// of the gradient (QColor) and whether the face is drawn (int); the border-colour dictionary
// (getBorderColorAtIndex, setBorderColor) alike.
extern const QString kTextStartColorKey;
extern const QString kTextEndColorKey;
extern const QString kTextColorEnabledKey;
extern const QString kBorderStartColorKey;
extern const QString kBorderEndColorKey;
extern const QString kBorderColorEnabledKey;

// The resource library's background start has ended (object: the project object); carries a
// ResourceLibraryStarted.
extern const QString NLEResourceLibInitFinishNotification;

// Thumbnails of media files that an opened project's clips use have been made since the last
// such notice (they are made after the project opens). Posted on the main thread, no object.
extern const QString MediaThumbnailsDidArriveNotification;

// Importing files: the start (carries nothing), each file (ImportProgress) and the end
// (ImportEnded).
extern const QString ImportFileDidStartNotification;
extern const QString ImportingFileNotification;
extern const QString ImportFileDidEndNotification;

// Resource library, snapshots and the media browser.
extern const QString ResourceDidSelectedToPlayNotification;
extern const QString SnapshotDidFinishedNotification;
extern const QString MediaBrowserPlayerStateChangedNotification;
extern const QString AllowMediaBrowserUseCodecNotification;
// A video recorder finished a recording (any object); the media browser shows its recordings.
extern const QString VideoRecorderDidFinishedNotification;

// The toolkit's play slider bar moved by the user (object: the bar); carries a PlaySliderValue.
extern const QString PlaySliderBarDidChangeValueNotification;

// Export, conversion and disc burning.
extern const QString ConvertProgressNotification;
extern const QString ConvertDidEndNotification;
extern const QString ConvertDidFailedNotification;
extern const QString ExportQuitAdvancedSettingNotification;
extern const QString ExportDVDCreateTSFolderProgressNotification;
extern const QString ExportDVDBurnProgressNotification;
extern const QString ExportDVDBurnDidFinishNotification;
extern const QString ExportDVDBurnDidFaildNotification;
extern const QString DCErrorLogKey;  // "Log": a failed background task's tool output

// Recording devices.
extern const QString RecordVideoSelectedDevice;
extern const QString RecordAudioSelectedDevice;

// In-process drag type of library resources.
extern const QString NSResourceItemPboardType;

// Supported file extensions: semicolon-separated, lower case.
extern const QString SupportVideoFileExtensionKey;
extern const QString SupportAudioFileExtensionKey;
extern const QString SupportPictureFileExtensionKey;

// Favourites files of the resource library.
extern const QString TextResourceFavoriteFileName;
extern const QString EffectResourceFavoriteFileName;
extern const QString PIPResourceFavoriteFileName;
extern const QString TransitionResourceFavoriteFileName;
extern const QString IntroResourceFavoriteFileName;

// User-defaults keys and folder names of several subsystems.
extern const QString DefaultBookMarkKeyValue;
extern const QString DefaultVOBRepairPath;
extern const QString DefaultOpenVideoPathKey;
extern const QString MediaResourcesFilter;
extern const QString MediaResourcesSort;
extern const QString JumpAfterInstallKey;
extern const QString LastVideoFolderKey;
extern const QString LastAudioFolderKey;
extern const QString YoutubeAccountKey;
extern const QString YoutubeAccountNameKey;

// Preference keys (g_dicPreferences).
extern const QString PreSnapshotFolderKey;
extern const QString PreYoutubeUploadFolderKey;
extern const QString PreEchoCancellationKey;
extern const QString PreOpenSnapshotFolderKey;
extern const QString PreOpenOutputFolderKey;
extern const QString PreTipsVoiceKey;
extern const QString PreCheckUpdateModeKey;
// The OAuth client ids of the sharing sign-ins (text; empty when none is configured).
extern const QString PreYoutubeClientIdKey;
extern const QString PreFacebookClientIdKey;
extern const QString LastVideoRecordFolderKey;
extern const QString LastProjectSaveFolderKey;
extern const QString OutputFolderKey;
extern const QString AppleFormatOutputFolderKey;
extern const QString DevicesFomatOutputFolderKey;
extern const QString DVDFolderOutputFolderKey;
extern const QString DVDMediaOutputFolderKey;
extern const QString ISOOutputFolderKey;
extern const QString RecordedVideoPlistFilePathKey;
extern const QString SnapshotPlistFilePathKey;
extern const QString OutputPlistFilePathKey;
extern const QString RecentlyOpenedProjectFilesKey;
extern const QString ForceQuitApplicatinKey;

// Application settings keys (g_dicAppSetting) that have a constant.
extern const QString AppSettingDVDBurningSpeedKey;
extern const QString AppSettingDefaultDVDNameKey;
extern const QString AppSettingFileNameInvalidCharaterSetKey;
extern const QString AppSettingDVDNameInvalidCharaterSetKey;
extern const QString AppSettingURLCodeKey;
extern const QString AppSettingMessageCodeKey;
