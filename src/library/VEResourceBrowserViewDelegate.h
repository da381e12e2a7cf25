// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QObject;
class VEResourceBrowserView;

// What a resource grid tells and asks its owner. Every operation has a default body:
// questions answer the grid's default (no download cell, the gesture goes on, drags are
// welcome but files are not taken), notices do nothing. Rectangles handed out are in the
// grid's widget coordinates (top-down), ready for placing a child view; indexes are tile
// indexes.
class VEResourceBrowserViewDelegate {
public:
    virtual ~VEResourceBrowserViewDelegate() = default;

    // Layout: whether a cell is kept after the tiles for the download tile, and where it is.
    virtual bool mediaBrowserIsDisplayDownloadResourceView(VEResourceBrowserView* view) { return false; }
    virtual void mediaBrowserAddDownloadResourceView(VEResourceBrowserView* view, const QRect& rect) {}

    // A left or right press on tile `index` (-1: none) is about to act; false cancels it.
    virtual bool mediaBrowserWillClickResourceItem(VEResourceBrowserView* view, int index) { return true; }
    virtual void mediaBrowserDidSelectedRowAtIndex(VEResourceBrowserView* view, int index) {}
    virtual void mediaBrowserDoubleClickResourceItem(VEResourceBrowserView* view, int index) {}
    virtual void mediaBrowserDoubleClicktEditingTitle(VEResourceBrowserView* view, int index) {}
    // A right press at `globalPos`; `hitItems` holds the tile pressed, empty when none was.
    virtual void mediaBrowserRightMouseHitSelectedItems(VEResourceBrowserView* view, const QPoint& globalPos,
                                                        const QList<int>& hitItems)
    {
    }
    // Delete or Backspace in a multi-select grid, with the selection in selection order.
    virtual void mediaBrowserDidDeleteSelectedIndexs(VEResourceBrowserView* view, const QList<int>& indexes) {}
    // The "Add to Timeline" button, with the selection.
    virtual void mediaBrowserAddResourcesAtIndexToTimeLine(VEResourceBrowserView* view, const QList<int>& indexes) {}

    // Hover preview: the pointer rested on the thumbnail `rect` of tile `index`; it left (-1).
    virtual void mediaBrowserStartPlayRect(VEResourceBrowserView* view, const QRect& rect, int index) {}
    virtual void mediaBrowserStopPlayResourceAtIndex(VEResourceBrowserView* view, int index) {}

    // Files dragged in: whether a drag is welcome now, whether files are taken at all, and
    // the local files dropped (with the drag's source, null from another program).
    virtual bool mediaBrowserIsAcceptDragging(VEResourceBrowserView* view) { return true; }
    virtual bool mediaBrowserTakesDroppedFiles(VEResourceBrowserView* view) { return false; }
    virtual void mediaBrowserForDraggingSourceDragDropBrowerViewFileList(VEResourceBrowserView* view, QObject* source,
                                                                         const QStringList& files)
    {
    }

    // The caption field ended with text.
    virtual void mediaBrowserRenameResourceNameSelectedResourceIndex(VEResourceBrowserView* view, const QString& name,
                                                                     int index)
    {
    }
};
