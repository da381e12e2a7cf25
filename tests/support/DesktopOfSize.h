// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace testsupport {

// Runs the rest of the current test again in a child of this test program on a virtual X
// display (Xvfb) of one screen of `size` with a window manager (openbox) on it, where windows
// get the desktop's frames and title bars, are placed by the window manager and report their
// moves as a user's desktop does. In this process: runs the child, adds a test failure unless
// the child ran that one test and passed it (or where Xvfb or openbox, which the set-up
// installs, is missing), and answers true (the test returns). In the child: answers false
// (the test goes on).
//
//   if (testsupport::rerunOnDesktopOfSize({1366, 768}))
//       return;
bool rerunOnDesktopOfSize(const QSize& size);

// On that desktop: drags the shown window `window` by its title bar by `by`, as a user does
// with the mouse (the pointer pressed on the title bar, moved there in steps, released), and
// waits until the window manager has put it down.
void dragByTitleBar(const QWidget& window, QPoint by);

// On that desktop: asks the window manager to maximise the shown window `window`, as its title
// bar's maximise button does, and waits until it has.
void maximiseByDesktop(const QWidget& window);

// On that desktop: where the window manager's frame around the shown window `window` lies on the
// screen, as the X server has it (Qt learns of a frame later, and may measure one the window
// manager is still building).
QRect frameOnScreen(const QWidget& window);

// On that desktop: waits until the window manager has framed every shown window it frames and the
// windows keep still (no move, resize or exposure for a little while), so that what it does with
// newly shown windows has been done.
void waitUntilWindowsSettle();

}  // namespace testsupport
