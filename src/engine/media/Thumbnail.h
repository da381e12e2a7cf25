// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/media/Bitmap.h"
#include "engine/com/ComBase.h"
#include "engine/interfaces/IThumbnail.h"

namespace engine {

// A picture handed out through IThumbnail.
class Thumbnail final : public ComBase<IThumbnail> {
public:
    explicit Thumbnail(const QImage& image) : _bitmap(image) {}

    int32_t GetBitmap(const BitmapInfoHeader** header, const uint8_t** bits) override;

private:
    Bitmap _bitmap;
};

}  // namespace engine
