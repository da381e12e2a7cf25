// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

// What the start-up window passes on to the application. Every callback has an empty default
// body: a delegate overrides only those it handles, and a button whose callback is not
// handled does nothing, and the exit button's end of the program ends the event loop.
class StartupWndDelegate {
public:
    virtual ~StartupWndDelegate() = default;

    virtual void startupWindowNew169Project() {}
    virtual void startupWindowNew43Project() {}
    virtual void startupWindowOpenProject() {}
    // The user chose exit; the program ends right after.
    virtual void clearAllResouseWhenExit() {}
    // Ends the program after the exit button's clearAllResouseWhenExit().
    virtual void startupWindowExit() { QCoreApplication::exit(0); }
};
