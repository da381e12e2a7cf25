// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The frameless floating window of an export page's profile list: shadowed where the window
// system draws shadows, never the main window and left out of window menus (property
// "excludedFromWindowsMenu"). It shows one view as its content.
class SuspensionWindow : public QWidget {
    Q_OBJECT
public:
    // A window around `view` with the content rectangle `rect`, or none without a view.
    // `owner` is the window it floats over.
    static SuspensionWindow* create(QWidget* view, const QRect& rect, QWidget* owner);

signals:
    // The window became the active (key) window.
    void windowDidBecomeKey();

protected:
    bool event(QEvent* event) override;

private:
    SuspensionWindow(QWidget* view, const QRect& rect, QWidget* owner);
};
