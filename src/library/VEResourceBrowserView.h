// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class ImageButton;
class QLineEdit;
class QScrollArea;
class VEResourceBrowserViewDataSource;
class VEResourceBrowserViewDelegate;
class VEResourceItem;

// The thumbnail grid of one resource-library category, the widget of a scroll area. It lays
// its tiles out in rows, draws thumbnail, frame, favourite mark and caption, keeps a selection
// (click, Ctrl or Shift click, rubber band, Ctrl+A), reports clicks, double clicks, deletes
// and renames to its delegate, asks for a hover preview when the pointer rests on a
// thumbnail, drags the selected resources out as ResourceDragData and takes dropped local
// files. Its tiles come from its data source.
//
// The layout is written as the library's tile geometry was measured, with y growing upward
// from the grid's bottom edge: the tiles' rectangles (VEResourceItem) and the rubber band are
// kept that way, and widgetRect / browserPoint are the one place where they meet Qt's
// top-down coordinates.
class VEResourceBrowserView : public QWidget {
    Q_OBJECT
public:
    explicit VEResourceBrowserView(QWidget* parent = nullptr);
    ~VEResourceBrowserView() override;

    void setDataSource(VEResourceBrowserViewDataSource* dataSource) { _dataSource = dataSource; }
    VEResourceBrowserViewDataSource* dataSource() const { return _dataSource; }
    void setDelegate(VEResourceBrowserViewDelegate* delegate);
    VEResourceBrowserViewDelegate* delegate() const { return _delegate; }

    bool isMultiSelecte() const { return _isMultiSelecte; }
    void setIsMultiSelecte(bool multi) { _isMultiSelecte = multi; }
    bool hasAddButton() const { return _hasAddButton; }
    void setHasAddButton(bool has);
    bool drawBackground() const { return _drawBackground; }
    void setDrawBackground(bool draw) { _drawBackground = draw; }

    // Layout numbers: tile width W and height H, row gap V (it holds the caption), column gap
    // G, top margin T, left margin L, columns C (at least one).
    int resourceBrowserItemWidth() const { return _itemWidth; }
    void setResourceBrowserItemWidth(int width) { _itemWidth = width; }
    int resourceBrowserItemHeight() const { return _itemHeight; }
    void setResourceBrowserItemHeight(int height) { _itemHeight = height; }
    int resourceItemBetweenMarginTop() const { return _rowGap; }
    void setResourceItemBetweenMarginTop(int gap) { _rowGap = gap; }
    int resourceItemBetweenMargin() const { return _columnGap; }
    void setResourceItemBetweenMargin(int gap) { _columnGap = gap; }
    int resourceItemBoundMarginTop() const { return _topMargin; }
    void setResourceItemBoundMarginTop(int margin) { _topMargin = margin; }
    int resourceItemBoundMargin() const { return _leftMargin; }
    void setResourceItemBoundMargin(int margin) { _leftMargin = margin; }
    int resourceItemRowMAXCount() const { return _columns; }
    void setResourceItemRowMAXCount(int columns) { _columns = qMax(1, columns); }

    // The height the grid keeps at least, before it follows its scroll area's viewport (the
    // larger of the two counts).
    void setNibHeight(int height);
    int minimumGridHeight() const { return _minimumHeight; }

    // Rebuilds the tiles, the size and the tooltips from the data source.
    void reloadData();
    const std::vector<std::unique_ptr<VEResourceItem>>& items() const { return _items; }

    // The selection in the order it was made; the last is the current tile.
    QList<int> resourceSelectedIndexs() const { return _selection; }
    // The selected tiles in the order they are shown, as they go to the timeline (dragged or
    // added with the button) whatever order they were picked in.
    QList<int> selectionInShownOrder() const;
    // Replaces the selection and scrolls to the last tile.
    void setResourceSelectedIndexs(const QList<int>& indexes);
    void deleteAllSelectedItem();
    void setTitleColor(const QColor& colour);

    // Puts `field` (a child of this view) on tile `index`'s caption to rename it; Enter or
    // leaving the field ends it (controlTextDidEndEditing). The caller keeps the field.
    void renameResourceItem(int index, QLineEdit* field);
    void controlTextDidEndEditing();

    // A rectangle of the grid's y-upward layout in widget coordinates, and back.
    QRectF widgetRect(const QRectF& browserRect) const;
    QPointF browserPoint(const QPointF& widgetPoint) const;

    ImageButton* addButton() const { return _addButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutItem(VEResourceItem& item, int index) const;
    void drawItem(QPainter& painter, const VEResourceItem& item, bool selected) const;
    void drawCaption(QPainter& painter, const VEResourceItem& item) const;
    void drawRubberBand(QPainter& painter) const;
    // Places the "Add to Timeline" button on the current tile (or hides it), then repaints.
    void refresh();

    // The first tile whose hit rectangle (or thumbnail) holds `point` (browser coordinates).
    int indexOfItemAt(const QPointF& point) const;
    int indexOfThumbnailAt(const QPointF& point) const;
    bool isPointInSelectedItem(const QPointF& point) const;
    bool isValidIndex(int index) const { return index >= 0 && index < int(_items.size()); }

    void leftMouseDown(const QPointF& point, Qt::KeyboardModifiers modifiers, bool doubleClick);
    void rightMouseDown(const QPointF& point, const QPoint& globalPos);
    void dragRubberBand(const QPointF& point);
    void autoScrollTowards(const QPointF& widgetPoint);
    void startDragOut();
    void scrollToItem(int index);

    void startHoverTimer();
    void stopHoverTimer();
    void hoverTick();
    void hoverMoved(const QPointF& point);
    // Ends the tile preview that plays, if one does.
    void stopPreview();

    QScrollArea* scrollArea() const;
    void followViewport(const QSize& viewportSize);

    VEResourceBrowserViewDataSource* _dataSource = nullptr;
    VEResourceBrowserViewDelegate* _delegate = nullptr;
    std::vector<std::unique_ptr<VEResourceItem>> _items;
    QList<int> _selection;

    QPointF _mouseDownPoint;
    QRectF _rubberBandRect;
    int _minimumHeight = 0;
    int _nibHeight = 0;

    QTimer _hoverTimer;
    QPointF _lastHoverPoint;
    QRectF _previewRect;

    ImageButton* _addButton;
    QColor _titleColor;
    QPointer<QLineEdit> _renameField;
    int _renameIndex = -1;

    bool _isRubberBanding = false;
    bool _isDragOutArmed = false;
    bool _isDoubleClick = false;
    bool _isMultiSelecte = false;
    bool _hasAddButton = false;
    bool _drawBackground = false;

    int _itemWidth = 80;
    int _itemHeight = 60;
    int _rowGap = 26;
    int _columnGap = 23;
    int _topMargin = 8;
    int _leftMargin = 14;
    int _columns = 5;
};
