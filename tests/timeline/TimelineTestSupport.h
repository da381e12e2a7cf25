// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

class QWidget;

namespace timelinetest {

// Loads the bundle's skin slices into the shared store (once per run).
void loadSlices();

// The widget and its children drawn into a transparent image of its size (device pixel ratio
// 1), without the window background.
QImage grabImage(QWidget& widget);

// Sends one mouse event of `type` at `point` (widget coordinates, may lie outside it) with
// the left button, as a drag or a press would deliver it; a move with `hover` set comes with no
// button held.
void sendMouse(QWidget& widget, int type, const QPoint& point, bool hover = false);

}  // namespace timelinetest
