// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>

// What a CropView asks its owner. The default answers yes.
class CropViewDelegate {
public:
    virtual ~CropViewDelegate() = default;

    // Whether the point (the crop view's own coordinates, y upwards) lies where cropping is
    // possible; the view shows the plain arrow where it does not.
    virtual bool isCropArea(QPointF point) const { return true; }
};
