// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRectF>

// What the inspector's edit overlay reports. Every call has an empty default, so a delegate
// implements only what it needs. Rectangles are in the overlay's own points, y upwards.
class PIPEditViewDelegate {
public:
    // The rectangle moved or changed size by one drag step.
    virtual void showPIPRectIsChange(const QRectF& rect) { Q_UNUSED(rect); }
    // An eyedropper click, before the colour under the pointer is read.
    virtual void needResetIntensity() {}
    // The colour an eyedropper click found (premultiplied components, as drawn).
    virtual void getCurrentColor(const QColor& color) { Q_UNUSED(color); }
    // An eyedropper drag step: the circle's radius, 0 to 100.
    virtual void needChangeIntensity(int radius) { Q_UNUSED(radius); }

protected:
    ~PIPEditViewDelegate() = default;
};
