// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/EditorSession.h"
#include "shell/StartupWndDelegate.h"

#include <QObject>
#include <QStringList>

#include <memory>

// The rest of the editor (the application delegate with the engine, MLT, FFmpeg and the codec
// libraries) is a module of its own, libdravonix-editor.so, that the program loads once its
// start-up window has faded in, so that the window shows without mapping those libraries. The
// module takes the code it shares with the program from the program's start-up library (which
// it links): one copy of each singleton in the process. Until the module is loaded this is the start-up
// window's delegate: a button, the window's closing, a document handed over or a termination
// signal loads it at once and the request goes on to the editor.
class EditorModule : public QObject, public StartupWndDelegate {
public:
    // Shows the start-up window, or loads the module as soon as the event loop runs when the
    // command line names documents.
    explicit EditorModule(const QStringList& paths);
    ~EditorModule() override;

    // The editor, loaded now if it was not yet. Null when the module cannot be loaded: then the
    // program says why and ends with status 2.
    EditorSession* session();

    void startupWindowNew169Project() override;
    void startupWindowNew43Project() override;
    void startupWindowOpenProject() override;
    void clearAllResouseWhenExit() override;
    void startupWindowExit() override;

protected:
    // A start-up window closed before the editor is loaded ends the program as the editor does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The start-up window's delegate once the editor has taken the window over.
    StartupWndDelegate* editorDelegate();
    // Calls `call` on the editor's delegate once the editor has taken the window over.
    void forward(void (StartupWndDelegate::*call)());

    QStringList _paths;
    std::unique_ptr<StartupWndController> _startupWindow;
    StartupWndController* _startupWindowShown = nullptr;
    std::unique_ptr<EditorSession> _session;
    bool _failed = false;
};
