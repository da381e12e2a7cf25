// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

namespace Mlt {
class Frame;
}

namespace render {

// The picture of `frame` at `size` in QImage::Format_RGBA8888: rescaled by MLT where it can
// and by Qt otherwise; black when there is no frame or it gives no picture. The picture is
// opaque: what the frame leaves see-through (the bars around a picture of another shape, the
// clear parts of an overlay shown alone) is black.
QImage framePicture(Mlt::Frame* frame, QSize size);

}  // namespace render
