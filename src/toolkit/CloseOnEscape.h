// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Escape in `window` that none of its controls takes closes it as its close box does: for the
// tool windows and inspectors that are no dialogs (a dialog's Escape is its Cancel already).
void closeOnEscape(QWidget& window);
