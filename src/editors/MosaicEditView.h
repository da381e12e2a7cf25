// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/MosaicEditViewDataSource.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

class MosaicEditViewDelegate;

// The mosaic overlay: a transparent view over a player's picture that draws the selected mosaic
// rectangle with eight green handles. A press inside another rectangle picks it; a drag moves
// the selected one (kept inside the view) or resizes it by an edge or a corner (never below
// 20 × 20 points); the release reports where it lies, as fractions of the picture. The
// rectangles themselves belong to the data source; the delegate hears of picks and edits.
//
// Geometry is in view points with the origin at the bottom left and y upwards; viewPoint()
// and widgetRect() convert at the mouse and the painter. Items give their centre's y from the
// top. The pointer is followed while the window is active; a first click is taken as any other.
class MosaicEditView : public QWidget {
    Q_OBJECT

public:
    // The hover zone, which is also what a drag changes.
    enum CursorType {
        CursorNone = 0,
        CursorMove = 1,
        CursorLeft = 2,
        CursorLeftTop = 3,
        CursorTop = 4,
        CursorRightTop = 5,
        CursorRight = 6,
        CursorRightBottom = 7,
        CursorBottom = 8,
        CursorLeftBottom = 9,
    };
    static constexpr double kHandleRadius = 4;
    // How far from an edge the pointer still finds it, and how far inside a rectangle a press
    // must be to pick it.
    static constexpr double kEdgeReach = 3;
    static constexpr double kMinimumSide = 20;

    explicit MosaicEditView(QWidget* parent = nullptr);

    // Neither is owned; either may be null.
    void setDataSource(MosaicEditViewDataSource* dataSource);
    void setDelegate(MosaicEditViewDelegate* delegate) { _delegate = delegate; }

    // An item's rectangle in a view of `size` (y upwards).
    static QRectF itemRect(const MosaicEditItem& item, QSizeF size);

    // The selected rectangle as last drawn or picked, and the one a drag changes.
    QRectF selectedMosaicRect() const { return _selectedMosaicRect; }
    QRectF dragRect() const { return _dragRect; }
    int cursorType() const { return _cursorType; }
    bool isDragging() const { return _isDrawDragRect; }

    QPointF viewPoint(QPointF widgetPoint) const;
    QRectF widgetRect(const QRectF& viewRect) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int selectedIndex() const;
    // Takes the selected item as both the selected and the drag rectangle; false for none.
    bool readSelectedItem();
    void hoverAt(QPointF point);
    int zoneAt(QPointF point) const;
    void updateCursor();
    void pickItemAt(QPointF point);
    void dragTo(QPointF point);
    void resizeLeft(double dx);
    void resizeRight(double dx);
    void resizeTop(double dy);
    void resizeBottom(double dy);

    MosaicEditViewDataSource* _dataSource = nullptr;
    MosaicEditViewDelegate* _delegate = nullptr;
    QRectF _selectedMosaicRect;
    QRectF _dragRect;
    QPointF _mouseDownPt;
    int _cursorType = CursorNone;
    bool _isDrawDragRect = false;
};
