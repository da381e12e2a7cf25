// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class PIPEditViewDelegate;

// The transparent overlay over the picture-in-picture inspector's preview. In its normal mode
// it draws the picture's rectangle (yellow outline, eight green handles) and lets the user
// move it, or resize it from a handle keeping the picture's proportions (initWidth :
// initHeight) with its smaller side at least 65 points. In eyedropper mode it shows a still
// picture of the preview over the whole view; a click reports the colour shown under the
// pointer, a drag draws a red circle whose radius (up to 100) is reported as the key's
// tolerance; the handles still resize. It owns no model data: the rectangle, picture and mode
// come from the inspector and every result goes back through the delegate.
//
// Geometry is kept in the view's own points with the origin at the bottom left and y upwards;
// mouse positions and drawing are converted once, at the widget's edge. Main thread only.
class PIPEditView : public QWidget {
    Q_OBJECT

public:
    // What lies under the pointer: it decides the cursor and what a drag does.
    enum CursorType {
        Outside = 0,
        Move = 1,
        Eyedropper = 2,
        Left = 3,
        TopLeft = 4,
        Top = 5,
        TopRight = 6,
        Right = 7,
        BottomRight = 8,
        Bottom = 9,
        BottomLeft = 10,
    };
    static constexpr qreal kMinimumSide = 65;
    static constexpr qreal kHandleRadius = 4;
    static constexpr qreal kHandleReach = 10;  // whole points from a handle
    static constexpr qreal kDragMargin = 10;   // drag steps count only this far inside the edges
    static constexpr int kMaximumRadius = 100;

    // Placed at `frame` of `parent`; the rectangle starts as the bounds inset by 4 points.
    explicit PIPEditView(const QRect& frame, QWidget* parent = nullptr);

    void setDelegate(PIPEditViewDelegate* delegate) { _delegate = delegate; }
    PIPEditViewDelegate* delegate() const { return _delegate; }

    // The rectangle being edited (y upwards) and the picture shown in eyedropper mode (a null
    // image for none); redraws.
    void setDragRect(const QRectF& rect, const QImage& image = {});
    QRectF dragRect() const { return _rect; }
    // The cursor type a following press uses (the inspector sets Eyedropper before it hands
    // a drag on in eyedropper mode).
    void setcursorType(int type) { _cursorType = type; }
    int cursorType() const { return _cursorType; }

    QImage bkgImage() const { return _bkgImage; }
    void setBkgImage(const QImage& image);
    bool isAbsorbColor() const { return _isAbsorbColor; }
    void setIsAbsorbColor(bool absorb);
    bool isDrawPIPRect() const { return _isDrawPIPRect; }
    void setIsDrawPIPRect(bool draw);
    // The picture's size as last placed: its proportions and the base of the minimum size.
    qreal initWidth() const { return _initWidth; }
    void setInitWidth(qreal width) { _initWidth = width; }
    qreal initHeight() const { return _initHeight; }
    void setInitHeight(qreal height) { _initHeight = height; }
    int radiusLength() const { return _radiusLength; }

    // The cursor type at `point` (view points, y upwards) for the rectangle as drawn.
    int cursorTypeAt(const QPointF& point) const;
    // The smallest size a resize may give, from the initial size (the rectangle's own
    // proportions when that is empty).
    QSizeF minimumPictureSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointF viewPoint(const QPointF& widgetPoint) const;
    void hover(const QPointF& point);
    void press(const QPointF& point);
    void drag(const QPointF& point);
    // The drag rectangle after a step from `from` to `to` of the current cursor type.
    QRectF steppedRect(const QPointF& from, const QPointF& to) const;
    // Width over height of the picture: the initial size's, else the rectangle's, else 1.
    qreal aspect() const;
    QColor colorShownAt(const QPointF& point);
    void applyCursor();

    PIPEditViewDelegate* _delegate = nullptr;
    QImage _bkgImage;
    QImage _tempImage;  // the last picture drawn in eyedropper mode
    QRectF _rect;       // the rectangle as drawn and edited
    int _cursorType = Outside;
    QPointF _mouseDownPt;
    bool _isDrawPIPRect = true;
    bool _isAbsorbColor = false;
    bool _isDrawCircle = false;
    bool _dragging = false;
    int _radiusLength = 0;
    qreal _initWidth = 0;
    qreal _initHeight = 0;
};
