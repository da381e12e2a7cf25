#pragma once

#include <QRect>

// What the track area (TimelineView) tells its controller. Every operation has a default body
// that does nothing, so a delegate overrides only what it handles.
class TimelineViewDelegate {
public:
    virtual ~TimelineViewDelegate() = default;

    // The track area scrolled; `visibleRect` is its newly shown part (track-area coordinates).
    // The controller scrolls the heads column and the ruler along.
    virtual void timelineViewScrolled(const QRect& visibleRect) {}
    // A hidden row was shown (the record row when a voice recording starts): lay the rows and
    // heads out again without reading the model.
    virtual void showTimelineNotReloadDates() {}
};
