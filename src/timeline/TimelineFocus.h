// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QtGlobal>

class ClipView;
class TimelineView;
class TransitionView;

// What the timeline's selection looks like on the track area: the selected transition, the
// one selected picture-in-picture clip, the leftmost selected item, and where and when a
// selected item starts. Selection is each clip view's focus and each transition view's focus.
class TimelineFocus {
public:
    // A selected item's span in model time (milliseconds).
    struct Span {
        qint64 position = 0;
        qint64 duration = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };

    explicit TimelineFocus(const TimelineView& trackArea) : _trackArea(trackArea) {}

    // The first selected transition whose clip is not selected itself; null when none.
    TransitionView* foucsTransView() const;
    // The selected clip view when it is the only one selected and lies on a
    // picture-in-picture row; null otherwise.
    ClipView* focusPIPClipView() const;
    // Of the selected clip views and the clip views whose transition is selected, the one
    // whose selected item starts furthest left (the first of equals); null when nothing is
    // selected.
    ClipView* MinPositionfocusClipRect() const;
    // The selected item of `view` in the track area's coordinates: the clip view itself when
    // selected, else its selected transition; an empty rectangle for null or nothing selected.
    QRect focusRectByClipView(const ClipView* view) const;
    // The model span of `view`'s clip, or of its transition when the model has that selected;
    // zero for null or a view whose clip is not in the model.
    static Span focusClipStartTimePositionAndDurationByClipView(const ClipView* view);

private:
    const TimelineView& _trackArea;
};
