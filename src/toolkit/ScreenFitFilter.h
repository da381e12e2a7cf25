// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// Keeps every window wholly on its screen when it opens: an application-wide event filter
// that, as a window is shown, moves it into the available area of its screen (the screen less
// the desktop's panels) and shrinks it, no smaller than its minimum size, when it is larger.
// A window without a position of its own opens centred on its parent's window (on the
// available area when it has none shown), with or without a window manager. A frame that
// cannot fit keeps its top left corner in the area. Dialogs that Qt places itself (no position
// of their own) are left to Qt, which centres them the same way; pop-ups, tool tips and splash
// screens are left alone.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
