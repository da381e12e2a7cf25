// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QString>

// The pointer shapes of direct manipulation on the preview, drawn from slices of the
// "mainform" set (whose configuration is loaded on first use). The eleven fixed cursors are
// made once and kept for the life of the process; the four stretch cursors are made anew on
// every call, turned to the caller's angle. A slice that cannot be found gives the nearest
// standard cursor, with a log line. Main thread only.
//
// Angles are in degrees, and a positive angle turns the picture counter-clockwise on the
// screen, as GlobalFunction::rotateImageByDegrees does: a caller whose angle grows clockwise
// (the picture-in-picture handles) passes it with its sign reversed.
class VECustomCursor {
public:
    static QCursor dragMoveCursor();
    static QCursor leftResizeCursor();
    static QCursor rightResizeCursor();
    static QCursor topResizeCursor();
    static QCursor bottomResizeCursor();
    static QCursor leftTopResizeCursor();
    static QCursor rightBottomResizeCursor();
    static QCursor leftBottomResizeCursor();
    static QCursor rightTopResizeCursor();
    static QCursor rotateCursor();
    // Its hot spot is the dropper's tip: on the left edge, at 1 / 1.1 of the height.
    static QCursor absorbColorCursor();

    // The two-headed arrows turned by `degrees`. A whole number of half turns (the angle cut
    // to whole degrees) leaves the picture as it is; any other angle gives a larger picture,
    // whose hot spot is its centre.
    static QCursor leftStretchCursorWithAngle(float degrees);
    static QCursor topStretchCursorWithAngle(float degrees);
    static QCursor leftTopStretchCursorWithAngle(float degrees);
    static QCursor leftBottomStretchCursorWithAngle(float degrees);

    // The general forms behind them. A cursor of the "mainform" slice `sliceName` with its
    // hot spot at `hotSpot` times the picture's size (0.5, 0.5 is the centre); `fallback`
    // when there is no such slice.
    static QCursor cursorFromSlice(const QString& sliceName, QPointF hotSpot, Qt::CursorShape fallback);
    // A "mainform" slice `name` of a two-headed arrow pointing along `arrowDegrees` (0 left
    // and right, 90 up and down, counter-clockwise).
    struct ArrowSlice {
        QString name;
        qreal arrowDegrees = 0;
    };
    // The arrow of `slice` turned by `degrees`; without the slice, the standard resize cursor
    // nearest to the turned direction.
    static QCursor stretchCursorFromSlice(const ArrowSlice& slice, float degrees);
};
