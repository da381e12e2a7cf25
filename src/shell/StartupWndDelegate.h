// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the start-up window passes on to the application. Every callback has an empty default
// body: a delegate overrides only those it handles, and a button whose callback is not
// handled does nothing (the exit button still ends the program).
class StartupWndDelegate {
public:
    virtual ~StartupWndDelegate() = default;

    virtual void startupWindowNew169Project() {}
    virtual void startupWindowNew43Project() {}
    virtual void startupWindowOpenProject() {}
    // The user chose exit; the program ends right after.
    virtual void clearAllResouseWhenExit() {}
};
