// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drawing a skin picture stretched over a frame while keeping its edges: in nine parts
// (corners kept, edges and centre stretched) or in three parts (caps kept, middle
// stretched). Both take the exposed part of the view (`visible`) so that a large background
// only redraws its centre where it is exposed. Main thread only.

#include <QPixmap>
#include <QRectF>

class QPainter;

// Corners are (width - 1) / 2 by (height - 1) / 2 points (truncated), so the middle column
// and row of the picture are one or two points. The eight border pieces are drawn whole; the
// centre only where it meets the visible rectangle (truncated, then grown by 2 points).
void drawImage9PartInVisibleRectOfViewBounds(QPainter& painter, const QPixmap& image, const QRectF& visible,
                                             const QRectF& frame);
// Caps are (width - 1) / 2 points wide (heights when not horizontal); every piece is as tall
// as the frame (as wide, when not horizontal). Pieces outside the visible stretch (truncated,
// grown by 2 points) are skipped, the caps are drawn whole and the middle only where visible.
void drawImage3PartInVisibleRectOfViewBounds(QPainter& painter, const QPixmap& image, const QRectF& visible,
                                             const QRectF& frame, bool horizontal = true);
