// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/EditorWindows.h"

#include "model/core/GlobalData.h"

#include <QDialog>

// Holds one slot per window kind, filled by that kind's maker in open() and emptied by release().
// The slots are QPointers, so a window already destroyed elsewhere, for instance by its parent,
// reads as null here and is not deleted twice.
EditorWindows::~EditorWindows()
{
    for (int kind = 0; kind < KindCount; ++kind)
        delete _windows[kind];
}

bool EditorWindows::isModal(Kind kind)
{
    return kind == Crop || kind == PowerTool || kind == PIP || kind == VideoRecorder || kind == AudioRecorder;
}

QWidget* EditorWindows::open(Kind kind, const Request& request)
{
    release(kind);
    if (!_makers[kind])
        return nullptr;
    QWidget* window = _makers[kind](request);
    if (window && isModal(kind) && !qobject_cast<QDialog*>(window)) {
        WriteLog(QStringLiteral("An editor of kind %1 made a window that cannot run modally").arg(kind));
        window->deleteLater();
        return nullptr;
    }
    _windows[kind] = window;
    return window;
}

void EditorWindows::release(Kind kind)
{
    if (QWidget* window = _windows[kind]) {
        // Cleared before hide(), so code that runs while the window hides already finds this kind
        // empty.
        _windows[kind] = nullptr;
        window->hide();
        window->deleteLater();
    }
}

EditorWindows::Kind EditorWindows::kindOf(const QObject* window) const
{
    for (int kind = 0; kind < KindCount; ++kind) {
        // Without the null test, a null `window` would match the first empty slot.
        if (window && _windows[kind] == window)
            return Kind(kind);
    }
    return KindCount;
}
