// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QtGlobal>

#include <chrono>
#include <optional>

// What the time ruler (ScaleAndVernierView) asks of and tells its controller. Every operation
// has a default body: questions answer nothing (std::nullopt), notices do nothing.
class ScaleAndVernierViewDelegate {
public:
    virtual ~ScaleAndVernierViewDelegate() = default;

    // The step in pixels the playhead snaps down to (at least 1); nothing: no snapping.
    virtual std::optional<int> minOffSetDistOfVernierMoving() { return std::nullopt; }
    // The latest playhead time in milliseconds (the timeline's length - 1); nothing: no limit.
    virtual std::optional<qint64> maxVernierPosition() { return std::nullopt; }
    // A press on the playhead handle.
    virtual void startDragVernier() {}
    // The user put the playhead at `time` (pixel `position`): each drag event of the handle
    // and a click on the ruler.
    virtual void vernierCurrrentTime(std::chrono::milliseconds time, int position) {}
    // The release after a press on the handle.
    virtual void onceDragVernierOverCurrentTime(qint64 time) {}
    // The zoom changed: the playhead is now at `vernierPosition` (x; y is 0); `visiblePosition`
    // is where it stood from the left edge of the shown part before, so the controller can
    // keep it there.
    virtual void scaleZoomIsChange(const QPoint& vernierPosition, float visiblePosition) {}
};
