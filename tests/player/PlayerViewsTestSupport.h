// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

class QWidget;

// Helpers of the player views' tests.
namespace playerviewstest {

// Colours of the skin: the accent (the slider's filled part), the slider's track and the
// middle of the control bar.
const QColor kAccent(0x3B, 0x8E, 0xEA);
const QColor kTrack(0x0E, 0x0F, 0x12);
const QColor kControlBar(0x2A, 0x2D, 0x34);

// Loads the bundle's slice sets into the shared store (once).
void loadBundleSkins();

// What the widget draws (with its children) on a transparent picture of its size.
QImage renderAlone(QWidget& widget);

// True when every channel of `actual` is within `tolerance` of `expected`.
bool near(const QColor& actual, const QColor& expected, int tolerance = 24);

}  // namespace playerviewstest
