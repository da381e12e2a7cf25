// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/ImportProgressWndController.h"
#include "model/project/HoldTimelineReload.h"
#include "model/project/TrackType.h"
#include "timeline/TimelineUndoGroup.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <optional>

class TimelineViewController;

// Files put on the timeline through the model's background import, one request after another:
// each request is one import and one undo group, opened when its import starts and closed at
// its end, so two quick drops are two undo steps. While requests of files run, the reload gate
// stays closed (the views keep showing the timeline as it was) and the import progress sheet
// covers the window, fed by ImportFileDidStartNotification, ImportingFileNotification and
// ImportFileDidEndNotification posted with the controller as their object; both go after the
// last request. A voice-over's file goes the same way without sheet or notices, and its end
// is the voice-over's (TimelineVoiceOver).
//
// Progress comes on the import's worker and is posted to the main thread without waiting, so
// a main thread waiting for the import (at quit) never waits for the worker in turn.
class TimelineImport : public QObject {
    Q_OBJECT
public:
    explicit TimelineImport(TimelineViewController& controller);
    ~TimelineImport() override;

    // Imports `files` onto the track of `trackType` (`trackIndex` for picture-in-picture
    // tracks) from `time` (ms) on, now or after the requests before it.
    void addFiles(const QStringList& files, TrackRef track, qint64 time, bool isRecording);
    // The sheet's Cancel: drops the requests not started and stops the running import before
    // its next file; what was placed stays.
    void cancelAddingFilesToTrack();

    bool isImporting() const { return _running != nullptr; }
    ImportProgressWndController* progressSheet() const { return _sheet; }

private:
    struct Request {
        QStringList files;
        TrackRef track;
        qint64 time = 0;
        bool isRecording = false;
    };
    class Observer;

    void start(const Request& request);
    void showProgressSheet();
    // The model's import of the running request ended (main thread).
    void importEnded(const Request& request);
    void filesImported();

    TimelineViewController& _controller;
    std::deque<Request> _waiting;
    Observer* _running = nullptr;
    // The reload gate stays closed while files are imported, until the last request ends.
    std::optional<HoldTimelineReload> _reloadHold;
    // The running import's undo group: its clips are one step.
    std::optional<TimelineUndoGroup> _undoGroup;
    QPointer<ImportProgressWndController> _sheet;
};
