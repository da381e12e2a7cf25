// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QtGlobal>

#include <optional>

class ClipView;

// What the clip, video clip and transition views ask of and tell their controller. Every
// operation has a default body: permissions are granted, questions answer nothing
// (std::nullopt) and notices do nothing, so a view whose delegate answers nothing stays inert
// except for its own focus flag.
class ClipViewDelegate {
public:
    virtual ~ClipViewDelegate() = default;

    // Whether the timeline takes mouse and key work now (no editor or sheet is open).
    virtual bool isAcceptKeyDown() { return true; }
    // The pointer moved over a clip or transition view at `point` (that view's coordinates).
    virtual void mouseMovedOnClipView(ClipView* view, const QPoint& point) {}

    // Selection.
    virtual void resetAllFocusClipViews() {}
    virtual void setViewNotResetPreFocusViews(ClipView* view, bool focus) {}
    // A click that changes the selection by the pressed modifier (Ctrl toggles, Shift extends)
    // or, on release, keeps only this clip.
    virtual void setFocusView(ClipView* view) {}
    virtual void clipViewsFocused(ClipView* view) {}
    // Selects the transition at the end of `view`'s clip.
    virtual void setTransitionOfClipViewFocus(ClipView* view) {}
    virtual void setTransFocusOfIndexClip(int clipIndex) {}

    // Opens the editor of the selected clip.
    virtual void editSelectedClip() {}
    // Pops up the context menu for `view` (null: empty track space) at `screenPoint`; nothing
    // when there is none for it.
    virtual void menuForClipView(ClipView* view, const QPoint& screenPoint) {}
    // Deletes the selected clips; answers whether the document changed.
    virtual bool deleteFocusClips() { return false; }

    // Moves and trims.
    virtual void clipViewsMoving() {}
    // The smallest trim in pixels (the pixels of one frame).
    virtual std::optional<int> minTrimmingOffsetDistance() { return std::nullopt; }
    // Every clip view of the timeline, in track order.
    virtual std::optional<QList<ClipView*>> allClipViews() { return std::nullopt; }
    // The model time at pixel `x` of the track: an edge of `view` (null: any clip) or a frame.
    virtual std::optional<qint64> timeOfClipView(ClipView* view, int x) { return std::nullopt; }
    virtual std::optional<int> timeToPixel(qint64 time) { return std::nullopt; }
    // The trimmed edge stands at `time`: show that place in the preview.
    virtual void clipViewTrimmingToSeekPlayer(qint64 time) {}
    // The trim of `view` ended; its curTrimmingTime() is the new edge.
    virtual void clipViewTrimmingDidEnded(ClipView* view) {}

    // Whether the sound of the video clip of `view` is switched off.
    virtual bool isVideoClipMute(ClipView* view) { return false; }
};
