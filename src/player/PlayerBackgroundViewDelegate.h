// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMouseEvent;
class QObject;

// What a PlayerBackgroundView tells its owner. Every operation has a default body that does
// nothing. The four actions come from keys, without a sender.
class PlayerBackgroundViewDelegate {
public:
    virtual ~PlayerBackgroundViewDelegate() = default;

    // Space, Left, Right and Escape.
    virtual void play(QObject* sender) {}
    virtual void back(QObject* sender) {}
    virtual void next(QObject* sender) {}
    virtual void exitscreen(QObject* sender) {}

    virtual void backgroundViewMouseDownClick(QMouseEvent* event) {}
    virtual void backgroundViewMouseDragged(QMouseEvent* event) {}
    virtual void backgroundViewMouseUp(QMouseEvent* event) {}

    // The pointer moved over the view in full screen.
    virtual void showFullScreenControllerView() {}
    // Full screen was entered or left (after the change).
    virtual void playerFullScreenChange() {}
    // Full screen is about to be entered or left.
    virtual void backgroundViewEnterFullScreenMode() {}
    virtual void backgroundViewExitFullScreenMode() {}
};
