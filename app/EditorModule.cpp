// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorModule.h"

#include "model/core/GlobalData.h"
#include "platform/ProgramModule.h"
#include "shell/StartupWndController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Stands in for the editor until its module is loaded, then hands requests on. session() is the
// gate they pass: its first call resolves the maker and gives it the documents and the start-up
// window, and later calls return the same session, or null after a failure. The window's ownership
// leaves with that first call, while _startupWindowShown keeps a plain pointer through which
// editorDelegate() finds the delegate the editor has set.
const platform::ProgramModule& module()
{
    static const platform::ProgramModule instance(QStringLiteral("libdravonix-editor.so"),
                                                  QStringLiteral(EDITOR_MODULE_DIR_FROM_PROGRAM));
    return instance;
}

// The module's maker; the module stays loaded for the rest of the process. Its symbols are
// global, so that the modules it loads later (the sign-in sheet) take the editor's code from it.
EditorSession::Maker loadMaker(QString* error)
{
    return reinterpret_cast<EditorSession::Maker>(
        module().resolve("editorSession", QLibrary::ExportExternalSymbolsHint, error));
}

}  // namespace

EditorModule::EditorModule(const QStringList& paths) : _paths(paths)
{
    if (!paths.isEmpty()) {
        // Queued because session() may call QCoreApplication::exit(), which has no effect before
        // the event loop runs.
        QMetaObject::invokeMethod(
            this, [this] { session(); }, Qt::QueuedConnection);
        return;
    }
    _startupWindow = std::make_unique<StartupWndController>();
    _startupWindowShown = _startupWindow.get();
    _startupWindow->setDelegate(this);
    connect(_startupWindowShown, &StartupWndController::fadedIn, this, &EditorModule::session);
    _startupWindowShown->window()->installEventFilter(this);
    _startupWindow->showFadingIn();
}

EditorModule::~EditorModule() = default;

EditorSession* EditorModule::session()
{
    // A failure is remembered, so later requests get null without a second attempt to load.
    if (_session || _failed)
        return _session.get();
    QString error;
    EditorSession::Maker maker = loadMaker(&error);
    if (!maker) {
        _failed = true;
        WriteLog(QStringLiteral("the editor's module cannot be loaded: ") + error);
        std::fprintf(stderr, "The editor cannot start: its module cannot be loaded: %s\n", qUtf8Printable(error));
        QCoreApplication::exit(2);
        return nullptr;
    }
    // The maker receives a raw pointer it must own, null when documents were named.
    _session.reset(maker(_paths, _startupWindow.release()));
    return _session.get();
}

bool EditorModule::eventFilter(QObject* watched, QEvent* event)
{
    // The exit waits for the next turn of the event loop, so the close event is finished before
    // the module loads.
    if (event->type() == QEvent::Close && !_session && watched == _startupWindowShown->window())
        QTimer::singleShot(0, this, &EditorModule::startupWindowExit);
    return QObject::eventFilter(watched, event);
}

StartupWndDelegate* EditorModule::editorDelegate()
{
    if (!session())
        return nullptr;
    StartupWndDelegate* delegate = _startupWindowShown->delegate();
    // While this object is still the window's delegate, returning it would make forward() call the
    // same method again without end.
    return delegate != this ? delegate : nullptr;
}

void EditorModule::forward(void (StartupWndDelegate::*call)())
{
    if (StartupWndDelegate* delegate = editorDelegate())
        (delegate->*call)();
}

void EditorModule::startupWindowNew169Project()
{
    forward(&StartupWndDelegate::startupWindowNew169Project);
}

void EditorModule::startupWindowNew43Project()
{
    forward(&StartupWndDelegate::startupWindowNew43Project);
}

void EditorModule::startupWindowOpenProject()
{
    forward(&StartupWndDelegate::startupWindowOpenProject);
}

void EditorModule::clearAllResouseWhenExit()
{
    forward(&StartupWndDelegate::clearAllResouseWhenExit);
}

void EditorModule::startupWindowExit()
{
    // session() has already asked for status 2 after a failed load; repeating it keeps 0 from
    // replacing it.
    if (StartupWndDelegate* delegate = editorDelegate())
        delegate->startupWindowExit();
    else
        QCoreApplication::exit(_failed ? 2 : 0);
}
