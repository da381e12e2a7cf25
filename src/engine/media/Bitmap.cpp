// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/Bitmap.h"

#include "engine/program/EngineLimits.h"

#include <cstdlib>
#include <limits>

namespace engine {

// Converts between QImage and 32-bit bitmaps with a header. The constructor flips the picture into
// bottom-up rows, and toImage checks a given header against its buffer before reading pixels.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "ARGB32 words are B, G, R, A bytes on little-endian hosts");

Bitmap::Bitmap(const QImage& image)
{
    if (image.isNull())
        return;
    _rows = image.convertToFormat(QImage::Format_ARGB32).mirrored();
    _header.size = sizeof(BitmapInfoHeader);
    _header.width = _rows.width();
    _header.height = _rows.height();
    _header.planes = 1;
    _header.bitCount = 32;
    _header.sizeImage = static_cast<uint32_t>(_rows.sizeInBytes());
}

QImage Bitmap::toImage(const BitmapInfoHeader* header, const uint8_t* bits, qsizetype available)
{
    // The lowest int32_t has no positive counterpart, so std::abs below would overflow on it.
    if (!header || !bits || header->bitCount != 32 || header->height == std::numeric_limits<int32_t>::min())
        return {};
    const int rows = std::abs(header->height);
    if (!isValidPictureSize(header->width, rows))
        return {};
    const qsizetype rowBytes = qsizetype(header->width) * 4;
    const qsizetype needed = rowBytes * rows;
    // A sizeImage of 0 counts as not stated. A 1280 x 720 picture needs 5120 * 720 = 3686400
    // bytes.
    if ((header->sizeImage != 0 && qsizetype(header->sizeImage) < needed) || available < needed)
        return {};
    const QImage view(bits, header->width, rows, rowBytes, QImage::Format_ARGB32);
    // The view only borrows bits; both branches return an image with its own pixels.
    return header->height > 0 ? view.mirrored() : view.copy();
}

}  // namespace engine
