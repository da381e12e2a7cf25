// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/CommonTimelineDelegate.h"
#include "shell/EditorWindows.h"

#include <QString>

class LibraryHost;
class MainWindow;
class PIPOverlayHost;
class PlayerViewController;
class PreviewHost;
class TimelineViewController;

// The recorders over the main window, as its controller hosts them: the camera recorder,
// whose movie joins the media list (the host is the model's delegate for that import), and
// the voice-over recorder over the timeline. Each runs modally, centred on the main window;
// the windows come from the controller's EditorWindows. Main thread only.
class RecorderHost : public CommonTimelineDelegate {
public:
    // How long each of the two waits for the preview's load before the voice-over lasts.
    static constexpr int kWaitPlayerStreamsMs = 500;

    // The parts of the main window the recorders run over, and those their recordings reach.
    struct Parts {
        MainWindow& window;
        EditorWindows& editors;
        PlayerViewController& player;
        TimelineViewController& timeline;
        PreviewHost& preview;
        LibraryHost& library;
        PIPOverlayHost& pipOverlay;
    };
    explicit RecorderHost(const Parts& parts);
    ~RecorderHost() override;
    RecorderHost(const RecorderHost&) = delete;
    RecorderHost& operator=(const RecorderHost&) = delete;

    // The camera recorder, run modally over the main window; its movie joins the media list.
    void openVideoRecorder();
    // The voice-over recorder over the timeline, run modally after the preview has loaded the
    // timeline. Busy from its first step: a second command meanwhile is ignored.
    void clickAudioRecord();
    bool isAudioRecordBusy() const { return _audioRecordBusy; }

    // The recorders' reports.
    void finishRecordingVideoToOutputFile(const QString& path);
    // The muted timeline plays in step with the recording's clock: the picture at capture time
    // startClockUs + t is the timeline where the sound taken then lands.
    void startAudioRecordingToOutputFile(const QString& path, int64_t startClockUs);
    // `milliseconds` recorded so far.
    void recordingAudioProgress(qint64 milliseconds, const QString& path);
    void finishRecordingAudioToOutputFile(const QString& path);
    // The model's import of a recording ended: the library's recordFileAdddComplete on a later
    // turn of the event loop.
    void timelineAddingFilesComplete() override;

private:
    // Runs the event loop while the preview loads the timeline's streams.
    void waitPlayerChangeMediaStreams();
    // Runs the recorder of `kind` centred on the main window; false when it did not open.
    bool runRecorder(EditorWindows::Kind kind);

    EditorWindows& _editors;
    MainWindow* _window;
    PlayerViewController* _playerViewCtl;
    TimelineViewController* _timelineViewCtrl;
    PreviewHost& _preview;
    LibraryHost& _library;
    PIPOverlayHost& _pipOverlay;
    bool _audioRecordBusy = false;
};
