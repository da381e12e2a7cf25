// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QMenu;
class QWidget;
class QWindow;

// The application-wide window events that the toolkit's self-closing windows (the popover,
// the pop-up menu) watch: a window became the active one, the application became inactive,
// a menu opened, a window is being minimised or closed. One shared instance, an event filter
// on the application made on first use. Main thread only.
class WindowEvents : public QObject {
    Q_OBJECT
public:
    static WindowEvents& shared();

    // The menu bar's menus, told apart from context and pop-up menus.
    static bool isMenuBarMenu(const QMenu* menu);

signals:
    // `window` (a top-level widget) became the active window. Pop-ups (Qt::Popup) never do.
    void windowDidBecomeKey(QWidget* window);
    void applicationWillResignActive();
    // `menu` is about to open; `inMenuBar` when it is one of a menu bar's menus.
    void menuDidBeginTracking(QMenu* menu, bool inMenuBar);
    void windowWillMiniaturize(QWidget* window);
    void windowWillClose(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowEvents();
    void focusWindowChanged(QWindow* window);
};
