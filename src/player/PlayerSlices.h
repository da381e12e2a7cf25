// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

class QPaintDevice;
class QPainter;
class QRectF;

// The player's views draw slices of the skin set "mainform".
namespace PlayerSlices {

// The slice `name` rendered for the device pixel ratio of `device`; null when the set has
// no such slice.
QPixmap slice(const QPaintDevice& device, const QString& name);
// `picture` stretched over `rect`, whole, source-over at full opacity; nothing for a null one.
void drawStretched(QPainter& painter, const QPixmap& picture, const QRectF& rect);

}  // namespace PlayerSlices
