// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small drawing helpers shared by the toolkit's controls. Main thread only.

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// A rectangle given with its origin at the bottom left of an area `height` high (y growing
// upward) in the widget's own top-left coordinates.
QRectF fromBottomLeft(const QRectF& rect, qreal height);

// Where a picture of `size` is drawn in `box` keeping its shape: as large as fits, centred (the
// rest of the box shows as bars). `box` itself for an empty size.
QRectF letterboxed(const QSizeF& size, const QRectF& box);

// The keyboard-focus ring of a skinned control: a one-point accent line inside `rect`.
void drawFocusRing(QPainter& painter, const QRectF& rect);

// The font `family` at `pointSize` points when it is installed, else the user-interface font
// at that size; an empty family gives the user-interface font.
QFont toolkitFont(const QString& family, qreal pointSize);

// Cuts the frameless, translucent `window` to what its painting covers (pixels at least half
// opaque), so that its transparent corners stay transparent where the window system has no
// compositor to blend them. Call it again after the window's size or shape changes.
void maskWindowToPainting(QWidget& window);
