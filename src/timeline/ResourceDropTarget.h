// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/TrackType.h"
#include "model/resources/CommonResource.h"

#include <QPointF>
#include <QRect>
#include <QStringList>

class DragFlagView;
class QMimeData;
class TimelineView;
class TrackView;

// The track area as a drop target: local files (added at the playhead, to the row under the
// pointer when it takes files, else to the main track) and library resources carried as
// ResourceDragData (ghost boxes on the rows they would land on, a transition's ghost on the
// main-track clip it would join, an intro or credit with a second ghost on the title row).
// Hidden rows that could take a dragged resource are shown while it is over the view. The drop
// itself is handed to the controller; a drop that nothing accepted hands nothing.
class ResourceDropTarget {
public:
    // The kind of drag in progress.
    enum DraggingType { NoDrag = 0, FilesDrag = 1, ResourcesDrag = 2, TransitionDrag = 3 };

    explicit ResourceDropTarget(TimelineView& view) : _view(view) {}

    int draggingType() const { return _draggingType; }
    const CommonResourceList& draggingResources() const { return _arrDraggingResources; }
    // The main-track clip a dragged transition would join; -1 for none.
    int clipIndexOfNeedAddTransition() const { return _clipIndexOfNeedAddTransition; }

    // The drag events; each answers whether the drag is accepted (as a copy).
    bool draggingEntered(const QMimeData* data, const QPointF& point);
    bool draggingUpdated(const QMimeData* data, const QPointF& point);
    void draggingExited();
    bool performDragOperation(const QMimeData* data, const QPointF& point);

    // 1 (copy) for local files, library resources, or a transition the controller takes now;
    // 0 for anything else. Sets the kind of drag.
    int returnDragOperationByPaste(const QMimeData* data);
    // Reads the dragged resources once per drag, makes their ghosts once, then places them.
    void initDraggingResources(const QMimeData* data);
    // Shows the hidden rows the resources may land on, then puts each ghost on its row.
    void flushDraggingResViews();
    // Whether the drag showed hidden rows; when its ghosts go, tidyRowsAfterDrag hides them
    // again: rows other than the video, picture-in-picture and music rows show only when they
    // hold clips.
    bool hasShownRows() const { return _hasShownRows; }
    void tidyRowsAfterDrag();

    // The track type a resource lands on when the pointer is over no row that takes it.
    static TrackType defaultTrackTypeByResourceType(ResourceType resourceType);
    // Resources dropped on the main track land at its end at the latest.
    int sortVideoClipFlagViewPosByVideoTrackLength(int x) const;
    // A transition ghost's frame on the video row: the transition already at the end of the
    // main-track clip under the pointer, else the end of that clip, else the end of the last
    // clip; sets clipIndexOfNeedAddTransition.
    QRect sortTransFlagViewPosByVideoClipViews(const QRect& rect);

    // The local files of drag data; other URLs are left out.
    static QStringList localFiles(const QMimeData* data);

private:
    void refuseResources();
    void makeResourceGhosts();
    int ghostWidth(const CommonResource& resource) const;
    void takeTargetRows();
    void placeGhosts();
    // The row reaches 48 pixels left and 15 right of its frame, and 2 below it.
    bool rowHoldsDropPoint(const TrackView& row) const;
    void dropTransition();
    void dropResources();
    void dropFiles(const QMimeData* data);

    TimelineView& _view;
    int _draggingType = NoDrag;
    CommonResourceList _arrDraggingResources;
    int _clipIndexOfNeedAddTransition = -1;
    bool _isDropping = false;
    bool _hasShownRows = false;
};
