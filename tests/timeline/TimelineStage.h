// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeTimelineController.h"

#include <QList>
#include <QPoint>
#include <QScrollArea>

class ClipView;
class QWindow;
class TimelineView;
class TrackView;

namespace timelinetest {

// A track area 2000 pixels wide in a 1000 x 400 window (a scroll area without frame or scroll
// bars), with its controller played by FakeTimelineController. Its rows, from the top: video
// (y 1, 69 tall), effect (y 72), two picture-in-picture rows (y 100 and 160, 58 tall), title
// (y 220), audio (y 248) and music (y 276), the others 26 tall. Until it scrolls, a point of
// the window is the same point of the track area.
class TimelineStage {
public:
    TimelineStage();
    ~TimelineStage();

    TrackView* row(TrackType trackType, int trackIndex = 0) const;
    // A clip view on the row, named for the recorded calls; a VideoClipView on the video row.
    ClipView* addClip(TrackType trackType, int trackIndex, const char* name, int x, int width, bool focus = false);

    QWindow* window() const;
    // The left button at a point of the window.
    void press(const QPoint& point) const;
    void release(const QPoint& point) const;
    // The pointer to a point of the window (a drag while the button is held).
    void moveTo(const QPoint& point) const;

    QScrollArea area;
    TimelineView* view;
    FakeTimelineController controller;
    QList<TrackView*> rows;
    QList<ClipView*> clips;
};

}  // namespace timelinetest
