// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

// Draws a skin slice of the shared SlicesManager stretched over a rectangle, rendered for
// the painter's device pixel ratio. Nothing is drawn for an unknown slice. Main thread only.
class SliceAssistant {
public:
    // Nine parts: corners kept, edges and centre stretched.
    static void draw9PartImage(QPainter& painter, const QRectF& rect, const QString& sliceName,
                               const QString& configuration,
                               QPainter::CompositionMode compositing = QPainter::CompositionMode_SourceOver,
                               qreal alpha = 1.0, bool flip = false);
    // Three parts: two caps kept, the middle stretched, across the width or, for a slice
    // configured as vertical, along the height.
    static void draw3PartImage(QPainter& painter, const QRectF& rect, const QString& sliceName,
                               const QString& configuration,
                               QPainter::CompositionMode compositing = QPainter::CompositionMode_SourceOver,
                               qreal alpha = 1.0, bool flip = false);
};
