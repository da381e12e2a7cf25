// SPDX-License-Identifier: GPL-3.0-or-later
#include "DelegateSession.h"

#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "shell/StartupWndController.h"

#include <QWidget>

// Keeps one application delegate for as long as the session lives: construction launches it, both
// requests go straight to it, and destruction ends it before the shared timeline releases its
// objects.
DelegateSession::DelegateSession(const QStringList& paths, std::unique_ptr<StartupWndController> startupWindow)
    : _delegate(std::make_unique<Video_EditorAppDelegate>())
{
    _delegate->launchWithDocuments(paths, std::move(startupWindow));
}

DelegateSession::~DelegateSession()
{
    _delegate->applicationWillTerminate();
    // Destroyed by hand: left to the member's own destructor, the delegate would go after this
    // body, when the timeline's objects are already released.
    _delegate.reset();
    WriteLog(QStringLiteral("application finished"));
    CommonTimeline::defaultCommonTimeline().releaseObjects();
}

void DelegateSession::openFiles(const QStringList& paths)
{
    _delegate->openFiles(paths);
}

void DelegateSession::terminationRequestedFromOutside()
{
    _delegate->terminationRequestedFromOutside();
}

// The module's entry (EditorSession::Maker).
extern "C" Q_DECL_EXPORT EditorSession* editorSession(const QStringList& paths, StartupWndController* startupWindow)
{
    return new DelegateSession(paths, std::unique_ptr<StartupWndController>(startupWindow));
}
