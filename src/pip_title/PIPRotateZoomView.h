// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <memory>

class PIPClip;
class PIPRotateZoomViewDelegate;

// The handles of the selected picture-in-picture clip on the paused main preview: a
// transparent view over the player's picture that draws the clip's box at the playhead (a
// turned rectangle with eight stretch handles, a centre ring and a rotation arm) and lets the
// user move it, turn it and stretch it about the opposite corner, keeping its proportions. A
// release after a drag that changed the box writes it to the clip as a still placement for
// the clip's whole span, in one undo step; a click outside the box on another
// picture-in-picture clip's box selects that clip.
//
// The box is kept in overlay coordinates: y grows upward from the view's bottom-left corner,
// where the picture's bottom-left corner lies at (leftAdd, bottomAdd). Widget coordinates are
// converted at the view's edge (events and painting) only. Angles are in radians and turn
// counter-clockwise on the screen (the clip's Angle, in degrees, turns clockwise).
class PIPRotateZoomView : public QWidget {
    Q_OBJECT
public:
    // What lies under the pointer (and what a drag does).
    enum DragType {
        Outside = 0,
        Move = 1,
        Rotate = 2,
        LeftEdge = 3,
        RightEdge = 4,
        TopEdge = 5,
        BottomEdge = 6,
        BottomLeftCorner = 7,
        TopLeftCorner = 8,
        BottomRightCorner = 9,
        TopRightCorner = 10,
    };
    // The eight stretch handles.
    enum Handle { Left, LeftTop, Top, TopRight, Right, RightBottom, Bottom, LeftBottom, HandleCount };

    // The rotation handle's distance from the centre, and the pointer's reach around it.
    static constexpr double kRotateHandleDistance = 43.0;
    static constexpr double kRotateHandleReach = 15.0;
    // The shorter side of the box at the first binding never shrinks to this.
    static constexpr double kMinimumSide = 45.0;

    explicit PIPRotateZoomView(QWidget* parent = nullptr);

    PIPRotateZoomViewDelegate* delegate() const { return _delegate; }
    void setDelegate(PIPRotateZoomViewDelegate* delegate) { _delegate = delegate; }

    // Binds the view to the model's selected clip as it is at `time` (ms of the timeline) over
    // the picture `currentPlayerRect` (the player view's coordinates; only its size and, for the
    // clicks on other clips, its place are used). Without a selected picture-in-picture clip
    // whose span holds `time`, nothing is drawn and nothing can be written.
    void setMainWndPIPParamFromPlayerCurrentTime(qint64 time, const QRectF& currentPlayerRect);

    // How far the box sticks out of the picture on each side at the last binding, in points.
    float leftAdd() const { return _leftAdd; }
    float rightAdd() const { return _rightAdd; }
    float topAdd() const { return _topAdd; }
    float bottomAdd() const { return _bottomAdd; }

    // The bound clip (null when none) and the other picture-in-picture clips under the playhead
    // at the last binding, in track order.
    std::shared_ptr<PIPClip> clip() const { return _clip.lock(); }
    QList<std::shared_ptr<PIPClip>> otherPIPClips() const;

    // The box in overlay coordinates.
    QPointF centerPoint() const { return _centerPoint; }
    QSizeF areaSize() const { return {_areaWidth, _areaHeight}; }
    double areaAngle() const { return _areaAngle; }
    QPointF handlePoint(Handle handle) const { return _handles[handle]; }
    QPointF rotatePoint() const { return _rotatePoint; }
    QSizeF minimumSize() const { return _minSize; }
    // What lies under `point` (overlay coordinates); sets the pointer's shape to match and, on
    // a stretch handle, notes the corner that stays put.
    DragType getCursorTypeFromPoint(const QPointF& point);
    DragType dragType() const { return _dragType; }

    // Between widget and overlay coordinates.
    QPointF toOverlay(const QPointF& widgetPoint) const;
    QPointF toWidget(const QPointF& overlayPoint) const;

    // Whether `point` lies in the box of `size` about `centre`, turned by `angle` radians in the
    // coordinates' own sense of turning, with half a point to spare on each side.
    static bool pointInBox(const QPointF& point, const QPointF& centre, const QSizeF& size, double angle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void unbind();
    // The handles and the rotation handle from centre, size and angle.
    void updatePointValue();
    // The margins against the bound picture; then the box shifts by (leftAdd, bottomAdd).
    void setNeedAddValue();
    void calculateTimeTotalPIPObject(qint64 time);
    void setCursorForType(DragType type);

    void moveBy(const QPointF& from, const QPointF& to);
    void rotateBy(const QPointF& from, const QPointF& to);
    // One stretch step; false when it is refused (a shrink past the minimum size).
    bool stretchTo(const QPointF& pointer, const QPointF& previous);
    bool canContinueZoomOut(const QPointF& pointer, const QPointF& anchor, double width, double height) const;

    // The release: writes the box when the drag changed it; the placement written, or empty.
    QVariantMap changePIPRotateAndZoom();
    bool boxChangedSincePress() const;
    // A click outside the box on another clip's box (`point` in the player view's coordinates)
    // selects it; true when it did.
    bool selectAnotherPIPAt(const QPointF& point);
    bool exchangeselfPIPToAnotherPIP(const PIPClip& other, qint64 time, const QRectF& playerRect,
                                     const QPointF& point) const;

    PIPRotateZoomViewDelegate* _delegate = nullptr;
    std::weak_ptr<PIPClip> _clip;
    qint64 _playerTime = 0;
    QRectF _currentPlayerRect;

    QPointF _centerPoint;
    QPointF _rotatePoint;
    double _areaWidth = 0;
    double _areaHeight = 0;
    double _areaAngle = 0;
    std::array<QPointF, HandleCount> _handles{};

    float _leftAdd = 0;
    float _rightAdd = 0;
    float _topAdd = 0;
    float _bottomAdd = 0;

    bool _isDrawCenter = false;
    bool _isDrawPointAndLine = false;
    bool _isCalculatePercent = true;
    QSizeF _minSize;
    QList<std::weak_ptr<PIPClip>> _pipArray;

    // The current press.
    DragType _dragType = Outside;
    bool _pressed = false;
    bool _isMouseDrag = false;
    QPointF _tempPt;          // the corner a stretch keeps in place
    QPointF _mouseDownPoint;  // the pointer at the last accepted step
    double _distance = 0;     // squared distance from the pointer to _tempPt at the last accepted stretch step
    QPointF _mouseDownCenterPoint;
    QSizeF _mouseDownSize;
    double _mouseDownAngle = 0;
};
