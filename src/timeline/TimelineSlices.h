// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/TrackType.h"

#include <QCursor>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// The timeline's skin slices, all of the set "mainform", and the way its boxes draw them.
class TimelineSlices {
public:
    static const QString& configuration();

    // The slice rendered for the painter's device; a null pixmap when the set lacks it.
    static QPixmap slice(const QPainter& painter, const QString& name);

    // A cursor drawn by the slice, its hot spot in the middle; the arrow for a missing slice.
    static QCursor cursor(const QString& name);

    // The widest box drawn as one stretched picture: 15 pixels on the video and
    // picture-in-picture tracks (track types 0 and 2), 7 on the others. Wider boxes are drawn
    // in three parts, the ends kept.
    static int narrowLimit(TrackType trackType);

    // Draws the slice over `bounds`: stretched whole when the box is no wider than
    // `narrowLimit`, otherwise in three parts across over the exposed part `exposed`. A missing
    // slice draws nothing.
    static void drawBox(QPainter& painter, const QString& name, const QRect& bounds, const QRect& exposed,
                        int narrowLimit);
};
