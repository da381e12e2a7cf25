#pragma once

#include "engine/Bitmap.h"
#include "engine/ComBase.h"
#include "engine/IThumbnail.h"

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
