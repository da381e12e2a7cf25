// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/EditorSession.h"
#include "shell/Video_EditorAppDelegate.h"

#include <memory>

// The editor's module's session: the application delegate launched with the program's documents
// and start-up window, ended with the program.
class DelegateSession : public EditorSession {
public:
    DelegateSession(const QStringList& paths, std::unique_ptr<StartupWndController> startupWindow);
    // The delegate's last steps, then the project's objects released.
    ~DelegateSession() override;

    void openFiles(const QStringList& paths) override;
    void terminationRequestedFromOutside() override;

private:
    std::unique_ptr<Video_EditorAppDelegate> _delegate;
};
