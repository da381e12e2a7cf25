// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the editor's notices carry, each bound to its name (GlobalKeys.h) as a
// platform::TypedNotification: post with `notice::X.post(object, {...})`, observe with
// `notice::X.observe(object, handler, context)`. A notice that carries nothing is posted by
// its name alone.

#include "model/core/GlobalKeys.h"
#include "model/core/StreamKind.h"
#include "platform/TypedNotification.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class CommonResource;

// The project was changed (edited) or saved or emptied (not edited).
struct ProjectEdited {
    bool edited = false;
};

// The preview's shown position in milliseconds, its player's length in whole seconds and the
// kind of streams it plays.
struct PlayerPosition {
    qint64 position = 0;
    qint64 length = 0;
    StreamKind kind = StreamKind::Resource;
};

// How the resource library's background start ended; `error` is the reason of a failure
// (also written to the log).
struct ResourceLibraryStarted {
    bool succeeded = false;
    QString error;
};

// The file an import is at: its place in the batch, counted from 0, of `count`.
struct ImportProgress {
    int index = 0;
    int count = 0;
    QString fileName;
};

// The files an import could not take, and why (by path, where known).
struct ImportEnded {
    QStringList failedFiles;
    QHash<QString, QString> reasons{};
};

// A library resource chosen for the preview (none: show the timeline again), and whether it
// should start playing.
struct ResourceToPlay {
    std::shared_ptr<CommonResource> resource;
    bool startPlay = false;
};

// A snapshot of the preview was written to `path`.
struct SnapshotTaken {
    QString path;
};

// The media browser's player loaded a file (or let it go).
struct MediaBrowserPlayerState {
    bool loaded = false;
};

// One sender's answer whether the media browser may use the codecs.
struct CodecAnswer {
    QString senderId;
    bool allow = false;
};

// The user moved a play slider bar to `value`.
struct PlaySliderValue {
    float value = 0;
};

// The advanced export settings window is to close with `code`.
struct AdvancedSettingQuit {
    int code = 0;
};

namespace notice {

inline constexpr platform::TypedNotification<ProjectEdited> ProjectContentDidChanged{
    ProjectContentDidChangedNotification};
// Object: the preview pane; posted from any thread.
inline constexpr platform::TypedNotification<PlayerPosition> PlayerPosDidChanged{PlayerPosDidChangedNotification};
// Object: the project object; on the main thread.
inline constexpr platform::TypedNotification<ResourceLibraryStarted> NLEResourceLibInitFinish{
    NLEResourceLibInitFinishNotification};
// Object: the import's owner (the sheet observes its owner's); posted from any thread.
inline constexpr platform::TypedNotification<ImportProgress> ImportingFile{ImportingFileNotification};
inline constexpr platform::TypedNotification<ImportEnded> ImportFileDidEnd{ImportFileDidEndNotification};
inline constexpr platform::TypedNotification<ResourceToPlay> ResourceDidSelectedToPlay{
    ResourceDidSelectedToPlayNotification};
// Object: the preview pane.
inline constexpr platform::TypedNotification<SnapshotTaken> SnapshotDidFinished{SnapshotDidFinishedNotification};
inline constexpr platform::TypedNotification<MediaBrowserPlayerState> MediaBrowserPlayerStateChanged{
    MediaBrowserPlayerStateChangedNotification};
// Posted from any thread.
inline constexpr platform::TypedNotification<CodecAnswer> AllowMediaBrowserUseCodec{
    AllowMediaBrowserUseCodecNotification};
// Object: the bar.
inline constexpr platform::TypedNotification<PlaySliderValue> PlaySliderBarDidChangeValue{
    PlaySliderBarDidChangeValueNotification};
inline constexpr platform::TypedNotification<AdvancedSettingQuit> ExportQuitAdvancedSetting{
    ExportQuitAdvancedSettingNotification};

}  // namespace notice
