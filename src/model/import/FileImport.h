// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/CommonTrack.h"

#include <QPointer>
#include <QStringList>
#include <QThread>

#include <deque>
#include <memory>

class CommonResource;
class CommonTimelineDelegate;

// Imports files, one import at a time: each file becomes a media resource on a worker thread
// (probe, thumbnail, DVD repair), and for an import onto a track its clips are made and
// placed on the main thread (ImportPlacement), in file order, by a queued call per file; the
// model and its undo manager are never touched from the worker. Files that cannot be used go
// to CommonTimeline::missFiles() with why (missFileReasons()), which the import empties when
// it starts.
//
// The request's delegate hears timelineAddingFilesChangeProcess on the worker before each
// file and timelineAddingFilesComplete on the main thread after the last clip was placed,
// exactly once per request, also when the import was cancelled or failed inside. A request
// made while an import runs waits for its end and then runs, so imports never interleave.
// Cancelling stops before the next file and keeps what was placed. Before the project is
// replaced (a new project, an open or a load that fails) the import is stopped for good:
// nothing more reaches the project, and the waiting requests are dropped. Main thread only;
// needs a running Qt application.
class FileImport {
public:
    struct Request {
        QStringList files;
        // False: only into the media list, no clips.
        bool toTrack = true;
        TrackRef track;
        int64_t position = 0;
        // Not owned; it must outlive the request.
        CommonTimelineDelegate* delegate = nullptr;
    };

    static FileImport& shared();

    // Starts the import, or queues it behind the running one.
    void start(Request request);
    // Stops the running import before its next file (and a repair under way).
    void cancel();
    bool isRunning() const { return _running != nullptr; }
    // Before the project is replaced: the running import stops before its next file and
    // nothing more is placed or counted as missing in the project; the waiting requests are
    // dropped. Every delegate still hears the end, on a later turn of the event loop.
    void stopForProjectChange();
    // At shut-down: drops the waiting requests, cancels the running import and waits for its
    // worker to end. Nothing more is placed or reported.
    void stopAndWait();

private:
    struct Job;

    void begin(Request request);
    static void importFiles(const std::shared_ptr<Job>& job);
    void place(Job& job, const std::shared_ptr<CommonResource>& resource, const QString& path);
    // Counts `path` as a file the import could not use, for the reason `why` (main thread).
    static void miss(Job& job, const QString& path, const QString& why);
    void finish(const std::shared_ptr<Job>& job);

    std::deque<Request> _waiting;
    std::shared_ptr<Job> _running;
    QPointer<QThread> _worker;
};
