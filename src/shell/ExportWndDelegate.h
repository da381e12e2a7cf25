// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ExportWndInterface;

// What the export window tells the program that opened it (main thread). Every operation has
// an empty default.
class ExportWndDelegate {
public:
    virtual void exportDidStart(ExportWndInterface* exportWindow) {}
    // The user left the window without exporting (Cancel, the close box, Escape).
    virtual void exportDidCanceled(ExportWndInterface* exportWindow) {}
    virtual void exportDidFinished(ExportWndInterface* exportWindow) {}
    // An export started: the window stops being modal; the main window stays blocked until
    // the export ends.
    virtual void endExportWndModalSession() {}

protected:
    ~ExportWndDelegate() = default;
};
