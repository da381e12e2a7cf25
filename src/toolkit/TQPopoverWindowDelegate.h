// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TQPopoverWindow;

// What a TQPopoverWindow tells its owner; every operation has an empty default.
class TQPopoverWindowDelegate {
public:
    virtual ~TQPopoverWindowDelegate() = default;

    // The popover is about to close because it stopped being the active window.
    virtual void wndWillClose(TQPopoverWindow*) {}
};
