// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/VEResourceBrowserViewDataSource.h"
#include "library/VEResourceBrowserViewDelegate.h"
#include "model/resources/CommonResource.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QScrollArea>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class VEResourceBrowserView;

namespace librarytest {

// Loads the bundle's slice sets into the shared store (once).
void loadSkins();

// A library resource named `name` (an effect: no file behind it).
std::shared_ptr<CommonResource> resource(const QString& name);

// A grid of `count` tiles named "Tile 0", "Tile 1", ... in a scroll area of `viewport` size,
// shown in an active window. It is the grid's data source and delegate and writes down every
// report as a line ("select 3", "double 2", "title 2", "right [3]", "delete [1,2]",
// "add [4]", "start 3", "stop", "files a|b", "rename New 3", "download x,y,w,h").
class GridStage : public VEResourceBrowserViewDataSource, public VEResourceBrowserViewDelegate {
public:
    explicit GridStage(int count, bool multiSelect = true, QSize viewport = QSize(560, 300));
    ~GridStage() override;

    VEResourceBrowserView* grid() const { return _grid; }
    QScrollArea* area() const { return _area.get(); }

    // Widget points of tile `index`: the middle of its thumbnail and of its caption.
    QPointF thumbnailCentre(int index) const;
    QPointF captionCentre(int index) const;

    void click(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void moveWithButton(const QPointF& to);
    void release(const QPointF& at);
    void doubleClick(const QPointF& at);
    void rightClick(const QPointF& at);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The reports since the last call; the "stop" every release sends only when asked.
    std::vector<std::string> takeCalls(bool keepStops = false);

    CommonResourceList resources;
    QSet<int> favourites;
    QImage thumbnail;
    bool showsDownloadCell = false;
    bool acceptsDragging = true;
    bool takesFiles = true;

    // Data source and delegate.
    int numberOfRowsInBrowserView(VEResourceBrowserView* view) override;
    std::unique_ptr<VEResourceItem> mediaBrowserObjectValueForRow(VEResourceBrowserView* view, int row) override;
    bool mediaBrowserIsDisplayDownloadResourceView(VEResourceBrowserView* view) override;
    void mediaBrowserAddDownloadResourceView(VEResourceBrowserView* view, const QRect& rect) override;
    void mediaBrowserDidSelectedRowAtIndex(VEResourceBrowserView* view, int index) override;
    void mediaBrowserDoubleClickResourceItem(VEResourceBrowserView* view, int index) override;
    void mediaBrowserDoubleClicktEditingTitle(VEResourceBrowserView* view, int index) override;
    void mediaBrowserRightMouseHitSelectedItems(VEResourceBrowserView* view, const QPoint& globalPos,
                                                const QList<int>& hitItems) override;
    void mediaBrowserDidDeleteSelectedIndexs(VEResourceBrowserView* view, const QList<int>& indexes) override;
    void mediaBrowserAddResourcesAtIndexToTimeLine(VEResourceBrowserView* view, const QList<int>& indexes) override;
    void mediaBrowserStartPlayRect(VEResourceBrowserView* view, const QRect& rect, int index) override;
    void mediaBrowserStopPlayResourceAtIndex(VEResourceBrowserView* view, int index) override;
    bool mediaBrowserIsAcceptDragging(VEResourceBrowserView* view) override;
    bool mediaBrowserTakesDroppedFiles(VEResourceBrowserView* view) override;
    void mediaBrowserForDraggingSourceDragDropBrowerViewFileList(VEResourceBrowserView* view, QObject* source,
                                                                 const QStringList& files) override;
    void mediaBrowserRenameResourceNameSelectedResourceIndex(VEResourceBrowserView* view, const QString& name,
                                                             int index) override;

private:
    void note(const std::string& line) { _calls.push_back(line); }

    std::unique_ptr<QScrollArea> _area;
    VEResourceBrowserView* _grid;
    std::vector<std::string> _calls;
};

// "[1,2]" for a list of indexes.
std::string listText(const QList<int>& indexes);

// A thumbnail view draws a red picture of another shape than its picture's place (a widescreen
// movie, a portrait clip) through `draw`, which answers what it drew and where that place is;
// checks that each keeps its shape, centred between black bars.
void expectLetterboxedThumbnails(const std::function<std::pair<QImage, QRectF>(const QImage& thumbnail)>& draw);

}  // namespace librarytest
