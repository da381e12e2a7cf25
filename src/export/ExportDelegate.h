// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the export window tells the application delegate, which runs it as a modal session.
class ExportDelegate {
public:
    virtual ~ExportDelegate() = default;

    // An export began.
    virtual void exportDidStart() {}
    // A conversion starts: what the exported timeline uses is counted (the usage report).
    virtual void timelineDataCollect() {}
    // The user closed the window (close box, Cancel, Escape) without exporting.
    virtual void exportDidCanceled() {}
    // An export ended, or the window was quit.
    virtual void exportDidFinished() {}
    // An export starts: the window's modal session ends (the export runs on its own).
    virtual void endExportWndModalSession() {}
};
