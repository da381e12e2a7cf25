// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;
class QWidget;

// Sheets: dialogs over a parent window that block input to that window only (window-modal),
// the way long work, alerts and file panels cover the window they concern. A sheet is a dialog
// with the desktop's frame and title (and no close box: it ends through its own buttons), tied
// to the parent's window as its transient window (not its child: whoever made the sheet keeps
// owning it), centred under the window's menu bar so that the menu bar stays in sight, inside the
// screen's available area, and it follows the window when that moves or is resized until the
// user moves or resizes the sheet (or maximises it): from then on it stays where the user put
// it. Main thread only.
class WindowSheet {
public:
    WindowSheet() = delete;

    // Attaches `sheet` to the window of `parent` and shows it.
    static void beginSheet(QDialog* sheet, QWidget* parent);
    // Ends the sheet with `returnCode` (QDialog::done): it closes and its window is free again.
    static void endSheet(QDialog* sheet, int returnCode);
    // The sheet shown on the window of `parent` (the last begun, when several are); nullptr
    // when none is.
    static QDialog* attachedSheet(const QWidget* parent);
    // Raises and activates the window of `parent`, then its sheet (if one is shown) above
    // it: raising the window alone would hide the sheet that blocks it.
    static void bringToFront(QWidget* parent);
    // Whether `dialog` is shown as a sheet now.
    static bool isSheet(const QDialog* dialog);
    // Makes a dialog that was a sheet a free window again (with a close box, tied to no window).
    static void releaseSheet(QDialog* dialog);
};
