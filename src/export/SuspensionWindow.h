// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The frameless floating window of an export page's profile list: shadowed where the window
// system draws shadows, never the main window and left out of window menus (property
// "excludedFromWindowsMenu"). It shows one view as its content. Its native window is made when
// it first shows: made ahead (winId), it made every other part of its page native, each a
// top-level window of its own while the page was in no shown window, which the desktop's
// accessibility bus listed as windows of the program.
class SuspensionWindow : public QWidget {
    Q_OBJECT
public:
    // A window around `view` with the content rectangle `rect`, or none without a view.
    // `owner` is the window it floats over; `name` says what the list holds, for assistive tools.
    static SuspensionWindow* create(QWidget* view, const QRect& rect, QWidget* owner, const QString& name);

signals:
    // The window became the active (key) window.
    void windowDidBecomeKey();

protected:
    bool event(QEvent* event) override;

private:
    SuspensionWindow(QWidget* view, const QRect& rect, QWidget* owner, const QString& name);
};
