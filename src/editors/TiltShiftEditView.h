// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IVideoClipProcessor.h"

#include <QPointF>
#include <QWidget>

class TiltShiftEditViewDatasource;
class TiltShiftEditViewDelegate;

// The tilt-shift overlay: a transparent view over a player's picture that draws, in green, the
// sharp band of the tilt-shift effect: its two edges across the whole view at the band's angle,
// a handle on each edge and a centre ring with a cross (when the band is wide enough for it).
// Dragging inside the band moves it in whole percents, a handle widens or narrows it (between
// 44 points and the view's width), the ring turns it; every drag is measured from the press,
// and the release reports the band to the delegate. The band belongs to the data source.
//
// Geometry is in view points with the origin at the bottom left and y upwards; the mouse and
// the painter convert. The pointer is followed while the window is active; a first click is
// taken as any other.
class TiltShiftEditView : public QWidget {
    Q_OBJECT

public:
    enum DragType { DragNone = 0, DragMove = 1, DragFirstEdge = 2, DragSecondEdge = 3, DragRotate = 4 };
    static constexpr double kRingRadius = 20;
    static constexpr double kHandleRadius = 4;
    // How far (on either axis) from a handle the pointer still finds it.
    static constexpr double kHandleReach = 16;
    // How far the pointer's squared distance from the centre may differ from the ring's.
    static constexpr double kRingReach = 64;
    static constexpr double kMinimumWidth = 2 * kRingRadius + 4;

    // The band in the view: its centre in points and in whole percents (y from the bottom),
    // its width in percent of the view's width and in points, and the turn of the drawing in
    // radians (clockwise on the screen).
    struct Band {
        QPointF centerPt;
        int centerPosX = 0;
        int centerPosY = 0;
        int distancePercent = 0;
        double distance = 0;
        double angle = 0;
    };

    explicit TiltShiftEditView(QWidget* parent = nullptr);

    // Neither is owned; either may be null.
    void setDataSource(TiltShiftEditViewDatasource* dataSource);
    void setDelegate(TiltShiftEditViewDelegate* delegate) { _delegate = delegate; }

    // `point` turned clockwise on the screen by `angle` radians about `center` (y upwards).
    static QPointF rotatePoint(QPointF point, QPointF center, double angle);
    // A record's angle in degrees as the drawing's turn (0 → π/2, 90 → 0), and back (0 to 179).
    static double angleOfDegrees(int degrees);
    static int degreesOfAngle(double angle);

    int dragType() const { return _dragType; }
    bool isDragging() const { return _isDraging; }
    // The band as drawn: as read while idle, as dragged during a drag.
    Band band() const { return _dragInfo; }
    // What a release now would report.
    tagTiltShiftStruct currentInfo() const;

    QPointF viewPoint(QPointF widgetPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool isEnabledByDataSource() const;
    // Reads the band from the data source into both the band and the drag copy; false when
    // tilt-shift is off.
    bool readRecord();
    void hoverAt(QPointF point);
    int zoneAt(QPointF point) const;
    void updateCursor();
    void dragTo(QPointF point);
    // The two handles, on the band's edges level with its centre.
    QPointF firstHandle(const Band& band) const;
    QPointF secondHandle(const Band& band) const;

    TiltShiftEditViewDatasource* _dataSource = nullptr;
    TiltShiftEditViewDelegate* _delegate = nullptr;
    Band _tiltShiftInfo;
    Band _dragInfo;
    QPointF _mouseDownPt;
    int _dragType = DragNone;
    bool _isDraging = false;
};
