// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/ClipTurn.h"
#include "engine/interfaces/IVideoClipProcessor.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class CropViewDelegate;

// The crop rectangle over the crop editor's picture: a half-dark shade with the rectangle
// cleared and outlined, corner handles and a centre marker. The rectangle is moved by its
// inside and resized by its corners, freely or locked to 16:9 or 4:3, and always kept on the
// picture. It converts the rectangle to and from source pixels (NLECropRect: left, top,
// right, bottom of the unrotated frame), taking the clip's rotation and mirroring into account.
//
// Geometry is kept as the editor's layouts describe it: view points with the origin at the
// bottom left and y upwards (`cropRect`, `maxRect`, handle rectangles); viewPoint() and
// widgetRect() convert to and from Qt's top-left widget coordinates.
class CropView : public QWidget {
    Q_OBJECT

public:
    enum DragType {
        DragNone = 0,
        DragMove = 1,
        DragTopLeft = 2,
        DragTopRight = 3,
        DragBottomLeft = 4,
        DragBottomRight = 5
    };
    enum CropType { Crop16_9 = 0, Crop4_3 = 1, CropFree = 2 };
    static constexpr double kHandleSize = 7;
    static constexpr double kCornerImageSize = 19;
    static constexpr double kFreeMinimum = 20;

    explicit CropView(QWidget* parent = nullptr);

    // Not owned; may be null.
    void setDelegate(CropViewDelegate* delegate) { _delegate = delegate; }

    // The source's size in pixels, unrotated.
    QSizeF maxSize() const { return _maxSize; }
    void setMaxSize(QSizeF size) { _maxSize = size; }
    // The size of the area the picture is shown in (the view's own size, as laid out).
    QSizeF playerSize() const { return _playerSize; }
    void setPlayerSize(QSizeF size) { _playerSize = size; }
    bool vertical() const { return _vertical; }
    int quadrant() const { return _quadrant; }

    QRectF cropRect() const { return _cropRect; }
    // Every change of the rectangle comes here: it is stored, drawn again and announced.
    void setCropRect(const QRectF& rect);
    int cropType() const { return _cropType; }
    // Stores the type; 16:9 and 4:3 re-shape the rectangle to the ratio around its centre,
    // keeping half its diagonal (at least 20) as far as the picture allows.
    void setCropType(int type);
    int dragType() const { return _dragType; }

    // Where the picture lies in the view: the source's shape fitted into playerSize, centred.
    QRectF maxRect() const;
    // 90 and 270 degrees show the picture turned.
    void setRotation(ClipTurn turn);
    // The rectangle placed from and read back in source pixels.
    void setResultRect(const NLECropRect& rect);
    NLECropRect getResultRect() const;

    // The hit rectangle of a drag type: 0 the bounds, 1 the rectangle, 2-5 its corner handles.
    QRectF rectByDragPositionType(int type) const;
    double getFocusRectWidth() const;
    QRectF getFocusRect() const;
    // During a corner drag: the corner that stays, and where the dragged corner may go.
    QPointF fixedPoint() const { return _fixedPoint; }
    QRectF pointDragRect() const { return _pointDragRect; }

    // The largest rectangle of the ratio a:b spanned from (x, y) by a vector (w, h) no longer
    // than the given one on either axis, normalised.
    static QRectF adjustRectToRatio(double x, double y, double w, double h, double a, double b);

    QPointF viewPoint(QPointF widgetPoint) const;
    QRectF widgetRect(const QRectF& viewRect) const;

signals:
    void cropRectChanged(const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hoverAt(QPointF point);
    void updateCursor();
    void caculatePointAndRect();
    void moveCropRectByOffset(QPointF offset);
    void setCropRectByMiddlePoint(QPointF middle, double length);
    void makeCropRectFromDragPoint();
    void drawSlice(QPainter& painter, const QString& name, const QRectF& viewRect);

    CropViewDelegate* _delegate = nullptr;
    QSizeF _maxSize;
    QSizeF _playerSize;
    bool _vertical = false;
    int _quadrant = 0;
    QRectF _cropRect{0, 0, 7, 7};
    int _cropType = CropFree;
    int _dragType = DragNone;
    QPointF _curPoint;
    QPointF _fixedPoint;
    QRectF _pointDragRect;
};
