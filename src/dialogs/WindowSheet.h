// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;
class QWidget;

// Sheets: dialogs that hang from the top of a parent window and block input to that window
// only (window-modal), the way long work and alerts cover the window they concern. A sheet
// is a frameless dialog tied to the parent's window (as its transient window, not its
// child: whoever made the sheet keeps owning it), centred under the window's top edge, and
// it follows the window when that moves or is resized. Main thread only.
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
    // Makes a dialog that was a sheet a free window again (with a frame, tied to no window).
    static void releaseSheet(QDialog* dialog);
};
