// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/library/ResourceDescriptor.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace enginetest {

// A title of a caption descriptor: `text` in DejaVu Sans of `size` (at the preview's
// reference height), white, centred on (x, y) percent of the picture with y from the top.
engine::CaptionTitleData captionTitle(const QString& text, int size = 36, int x = 50, int y = 50);

// A path through `points` (x, y fractions of the picture, y from the top) at full size.
engine::MotionRender motionThrough(const std::vector<NLEPointF>& points);

// A library caption of `subtype` (engine::CaptionSubtype) holding `titles`, as the resource
// library makes it from a descriptor.
ComPtr<INLEResource> makeCaption(int32_t subtype, const std::vector<engine::CaptionTitleData>& titles,
                                 const QString& name = QStringLiteral("Caption"), bool canMoveText = true,
                                 bool canChangeColors = true);

// The box of the opaque pixels within `tolerance` of `colour` inside `area` (the whole
// picture when empty); a null box when there are none.
QRect inkOf(const QImage& picture, const QColor& colour, QRect area = {}, int tolerance = 40);

}  // namespace enginetest
