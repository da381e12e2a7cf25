// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWndController;

// Registers the makers of the clip editors that are built with the main window's editor
// hosting (MainWndController::editorWindows), so that its commands open them.
void installClipEditorMakers(MainWndController& controller);
