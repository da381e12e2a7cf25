// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <memory>

class ItemView;
class ResourceListViewDataSource;
class ResourceListViewDelegate;

// A grid of small resource cells (ItemView) in an editor, where one click applies the clicked
// resource: it keeps one focused cell, spreads its columns evenly over its width, and plays a
// resource in place in the shared ResourceListPreview while the pointer is over its cell.
// Coordinates are Qt's (y down), as the list's geometry was measured.
class ResourceListView : public QWidget {
    Q_OBJECT
public:
    // The index of no cell.
    static constexpr int kNoItem = 0x7fffffff;

    explicit ResourceListView(QWidget* parent = nullptr);

    void setDataSource(ResourceListViewDataSource* dataSource) { _dataSource = dataSource; }
    ResourceListViewDataSource* dataSource() const { return _dataSource; }
    void setDelegate(ResourceListViewDelegate* delegate) { _delegate = delegate; }
    ResourceListViewDelegate* delegate() const { return _delegate; }

    // The cell size, and the wanted horizontal gap (width) and the vertical gap (height).
    QSizeF itemSize() const { return _itemSize; }
    void setItemSize(const QSizeF& size) { _itemSize = size; }
    QSizeF interSize() const { return _interSize; }
    void setInterSize(const QSizeF& size) { _interSize = size; }
    bool isNeedPlayer() const { return _isNeedPlayer; }
    void setIsNeedPlayer(bool need) { _isNeedPlayer = need; }
    QImage backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(const QImage& image);

    // Forwarded to the data source.
    int numberOfItemsInResourceListView();
    std::shared_ptr<CommonResource> resourceObjectAtIndex(int index);
    bool resourceListViewSelectionDidChange();
    void resourceListViewDidDoubleClicked();

    // Geometry: columns (at least one), the real horizontal gap, a cell's rectangle and the
    // cell under a point (kNoItem in a gap or past the last item).
    int columns() const;
    qreal horizontalGap() const;
    QRectF rectOfIndex(int index) const;
    int indexAtPoint(const QPointF& point);

    // Rebuilds size and cells from the data source and focuses the first cell.
    void reloadData();
    int focusIndex() const { return _focusIndex; }
    ItemView* cellAt(int index) const;
    void refreshAndSelectNewIndex(int index);
    // Moves the focus to `index`, except while it is on the first cell.
    void setSelectedIndex(int index);
    // Scrolls so that the row above cell `index` is at the top, when the cell is far enough
    // from both ends.
    void scrollToIndex(int index);
    // Focuses cell `newIndex` (when not negative), then unfocuses cell `oldIndex`.
    void updateSelectView(int newIndex, int oldIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void previewInView(ItemView* cell, int index);
    void detachPreview();

    ResourceListViewDataSource* _dataSource = nullptr;
    ResourceListViewDelegate* _delegate = nullptr;
    bool _isNeedPlayer = true;
    QSizeF _itemSize;
    QSizeF _interSize;
    int _focusIndex = 0;
    QImage _backgroundImage;
    QList<ItemView*> _cells;
};
