// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class StartupWndController;

// The editor proper as the program sees it: the application delegate with the engine, MLT and
// FFmpeg, which the program loads from the editor's module once its start-up window shows
// (app/EditorModule). Ending it ends the delegate's life (applicationWillTerminate) and releases
// the project's objects.
class EditorSession {
public:
    // Launches the editor with the documents of the command line, taking over the start-up window
    // the program showed (null when documents are being opened). Exported by the module as
    // "editorSession".
    using Maker = EditorSession* (*)(const QStringList& paths, StartupWndController* startupWindow);

    virtual ~EditorSession() = default;
    // Documents handed over by a later start.
    virtual void openFiles(const QStringList& paths) = 0;
    // SIGTERM or SIGINT.
    virtual void terminationRequestedFromOutside() = 0;
};
