// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;
class QWindow;

// Keeps every window wholly on its screen when it opens: an application-wide event filter
// that, as a window is shown, moves it into the available area of its screen (the screen less
// the desktop's panels) and shrinks it, no smaller than its minimum size, when it is larger.
// A window without a position of its own opens centred on its parent's window (on the
// available area when it has none shown), with or without a window manager. A frame that
// cannot fit keeps its top left corner in the area. Dialogs that Qt places itself (no position
// of their own) are left to Qt, which centres them the same way. Then, once placed, a framed
// window (such dialogs included) that would cover the menu bar of a shown main window is moved
// below it, so that the menu bar stays in sight, and shortened when it would reach past the area.
// A window placed before the desktop had framed it (its frame assumed) is kept in sight again,
// with its true frame, when it is first exposed. Pop-ups, tool tips, splash screens and
// maximised or full-screen windows are left alone.
class ScreenFitFilter : public QObject {
    Q_OBJECT
public:
    // Installs the filter in the application, once.
    static void install();
    // Takes it out again (a test that installed the application's look).
    static void remove();

    // `frame` moved and, when larger than `area`, shrunk (to no less than `minimum`) so that it
    // lies in `area`.
    static QRect fitted(const QRect& frame, const QRect& area, const QSize& minimum);
    // Shrinks the window `window` so that its frame fits the available area of the screen it
    // opens on, and moves it into that area; one without a position of its own is first
    // centred on its parent's window, or on the area.
    static void fit(QWidget& window);
    // The frame the desktop puts around `window`: its own once it was shown, else that of a
    // framed window already on screen, else a title bar of kAssumedTitleBarHeight; none for a
    // frameless window.
    static QMargins frameMarginsOf(const QWidget& window);
    static constexpr int kAssumedTitleBarHeight = 32;
    // The first line of the screen below the menu bar that the window `window` draws (a main
    // window's shown menu bar), or below its title bar when it draws none: where a window opened
    // over it may begin and leave the menu bar in sight.
    static int belowMenuBar(const QWidget& window);
    // `frame` moved below `bar` (where a menu bar lies on the screen) when it reaches into it,
    // and shortened, to no less than `minimum`, to end in `area`; a frame that cannot fit there
    // stays in `area`, over the menu bar.
    static QRect clearOfMenuBar(const QRect& frame, const QRect& bar, const QRect& area, const QSize& minimum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    // Keeps the window of `handle` in sight once Qt has placed it, and again when it is first
    // exposed with the desktop's frame around it (its frame may differ from the one assumed).
    void windowShown(const QWindow* handle);
    void windowExposed(const QWindow* handle);

    // The windows shown before the desktop framed them, placed with a frame assumed.
    QList<QPointer<QWidget>> _unframed;
};
