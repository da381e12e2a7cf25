// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"
#include "model/project/TrackType.h"

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class ClipView;

// What the track area (TimelineView) asks of and tells its controller. Every operation has a
// default body: questions answer nothing (std::nullopt), edit permissions are refused, the
// permission to take mouse and key work is granted and notices do nothing, so a delegate
// overrides only what it handles. Operations that ClipViewDelegate declares too have the same
// signature here, so one override in the controller serves both.
class TimelineViewDelegate {
public:
    virtual ~TimelineViewDelegate() = default;

    // The `position` of addFiles and addResources that means the playhead's pixel.
    static constexpr int kAtPlayhead = -1;

    // The track area scrolled; `visibleRect` is its newly shown part (track-area coordinates).
    // The controller scrolls the heads column and the ruler along.
    virtual void timelineViewScrolled(const QRect& visibleRect) {}
    // Hidden rows were shown or shown rows hidden (the record row when a voice recording
    // starts, the rows a dragged resource may land on): lay the rows and heads out again
    // without reading the model.
    virtual void showTimelineNotReloadDates() {}

    // Whether the timeline takes mouse and key work now (no editor or sheet is open).
    virtual bool isAcceptKeyDown() { return true; }

    // Selection: a press on empty space clears it; the rubber band sets each clip's focus.
    virtual void resetAllFocusClipViews() {}
    virtual void focusChangedToTimelineView() {}
    virtual void setViewNotResetPreFocusViews(ClipView* view, bool focus) {}
    // Pops up the context menu for `view` (null: empty track space) at `screenPoint`.
    virtual void menuForClipView(ClipView* view, const QPoint& screenPoint) {}

    // The edit commands and whether each may run now; an edit answers whether it changed the
    // document.
    virtual void copyClips() {}
    virtual bool cutClips() { return false; }
    virtual bool pasteClips() { return false; }
    virtual void selectAllClips() {}
    virtual bool deleteFocusClips() { return false; }
    virtual bool isPermitCopy() { return false; }
    virtual bool isPermitCut() { return false; }
    virtual bool isPermitPaste() { return false; }
    virtual bool isPermitSelectAll() { return false; }
    virtual bool isPermitDelete() { return false; }
    // Whether the selected clips may be split at the playhead (the main window's Split tool).
    virtual bool isPermitSplit() { return false; }

    // Moves and drops: the pixel step of both (the pixels of one frame, at least 1); the model
    // time at pixel `x` of the track (an edge of `view`, or any clip when null); the pixel
    // where the main video track ends; time and pixel conversions.
    virtual std::optional<int> minMovingOffsetDistance() { return std::nullopt; }
    virtual std::optional<qint64> timeOfClipView(ClipView* view, int x) { return std::nullopt; }
    virtual std::optional<int> videoTrackLengthPixel() { return std::nullopt; }
    virtual std::optional<int> timeToPixel(qint64 time) { return std::nullopt; }

    // A move of the selected clips ended inside the track area (read the offsets from the
    // track area, then call its clipViewsMovingDidEnded), or outside it: the moved clips are
    // deleted.
    virtual void clipViewsMovingDidEnded() {}
    virtual void clipViewsMovingToDeleteFocusClips() {}
    // The press under way ended without its release (the mouse grab or the keyboard focus was
    // lost, the window was deactivated, Escape was pressed, the track area was hidden or
    // destroyed). Ghosts and trimming flags are gone already; roll back a move that started
    // and, after a trim, follow the player again.
    virtual void mouseGestureCancelled() {}

    // Dropping library resources and files.
    virtual bool canAddTransitionResource() { return false; }
    // The widest transition the main-track clip `clipIndex` can take, in pixels.
    virtual std::optional<int> maxTransitionWidthPixelOfIndexVideoClip(int clipIndex) { return std::nullopt; }
    // `position` is a pixel of the track, or kAtPlayhead.
    virtual void addFiles(const QStringList& paths, TrackRef track, int position) {}
    virtual void addResources(const CommonResourceList& resources, TrackRef track, int position) {}
    // A transition dropped on the main-track clip `clipIndex`; its length is the clip's to give.
    virtual void addTransitionResources(const CommonResourceList& resources, int clipIndex) {}
};
