// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/core/NotificationPayloads.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <atomic>
#include <chrono>

class ScaleAndVernierViewDelegate;

// The time ruler above the tracks: ticks and time labels for the current zoom, and the
// playhead handle. It owns the zoom (from 0, finest, to 780; 380 at start), which it writes
// into TimelineRuler for every other timeline view. It follows the preview while the timeline
// plays, moves the playhead on a click or a drag of the handle, and zooms when the user drags
// on the ruler away from the handle so that the dragged span fits the new width. Its marks
// stand on its bottom edge, next to the tracks. The wheel does nothing over it.
class ScaleAndVernierView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.0;
    static constexpr double kMaxZoom = 780.0;

    explicit ScaleAndVernierView(QWidget* parent = nullptr);

    // Not owned; may be null.
    ScaleAndVernierViewDelegate* delegate() const { return _delegate; }
    void setDelegate(ScaleAndVernierViewDelegate* delegate) { _delegate = delegate; }

    double zoom() const { return _zoom; }
    // The zoom slider's path: a zoom outside 0..780 is ignored; otherwise the playhead keeps
    // its time and the delegate hears where it went.
    void changeZoom(double zoom);
    // Moves the playhead to `time` without telling the delegate.
    void setCurrentTime(qint64 time);
    // Puts the playhead at `time` (down to a whole frame, within the delegate's limit) and
    // tells the delegate, as a click on the ruler does: the path of assistive tools.
    void movePlayheadTo(qint64 time);
    int vernierPosition() const { return _vernierPos; }
    qint64 vernierTime() const { return _currentTime; }
    // While set, the preview's position notices are ignored (voice recording, trims).
    void disablePlayerProcessNotification(bool disable) { _disablePlayerNofification = disable; }
    bool isPlayerProcessNotificationDisabled() const { return _disablePlayerNofification; }

    // `x` snapped down to a multiple of the delegate's step (toward zero).
    int sortVernierPosition(int x) const;
    // The tick times from `start` to `end`: the multiples of the band's time unit.
    void drawPointWithStartTime(qint64 start, qint64 end);
    QList<qint64> tickTimes() const { return _xCoordinateArr; }
    // "hh:mm:ss" of a time rounded to the second ("00:mm:ss" under an hour); empty for a
    // negative time.
    static QString convertTimeToHMS(qint64 time);
    // The label of the tick at `time`, the `index`-th tick of the timeline; empty when the
    // current zoom leaves that tick without a label.
    QString timeString(std::chrono::milliseconds time, int index) const;
    // Where the label of the tick at `time` starts: at its tick, but never under the
    // playhead's handle resting at the timeline's start (kLabelGap clear of it).
    double labelLeft(qint64 time) const;
    static constexpr double kLabelGap = 2;
    // The playhead's handle on the ruler.
    QRect handleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum MouseMoveType { NoMove = 0, HandleDrag = 1, RulerPress = 2 };

    void playerProgressBarDidChanged(const PlayerPosition& position);
    // The playhead at pixel `x`, snapped, never before 0 nor past the delegate's limit.
    void placePlayheadAt(int x);
    void dragZoom(const QPoint& point);
    bool isOverHandle(const QPointF& point, double handleX) const;
    void updateHoverCursor(const QPointF& point);
    void drawTicks(QPainter& painter, const QRect& exposed);
    void drawTimeString(QPainter& painter, qint64 time, int index) const;
    QSize handleSize() const;

    ScaleAndVernierViewDelegate* _delegate = nullptr;
    QPixmap _vernierBtn;
    double _zoom = 380.0;
    qint64 _currentTime = 0;
    int _vernierPos = 0;
    int _mouseMoveType = NoMove;
    qint64 _mouseDownTime = 0;
    qint64 _startTime = 0;
    float _relativePosition = 0;
    QList<qint64> _xCoordinateArr;
    int _maxPixel = 0;
    int _minPixel = 0;
    QPoint _mouseDownPoint;
    std::atomic<bool> _disablePlayerNofification{false};
};
