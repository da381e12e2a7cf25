/*
 * Converts pictures between QImage and the engine's header with 32-bit pixels, checking the header
 * before any pixel is read.
 */
#include "engine/Bitmap.h"

#include "engine/EngineLimits.h"

namespace engine {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "ARGB32 words are B, G, R, A bytes on little-endian hosts");

Bitmap::Bitmap(const QImage& image)
{
    if (image.isNull())
        return;
    _image = image.convertToFormat(QImage::Format_ARGB32);
    _header.size = sizeof(BitmapInfoHeader);
    _header.width = _image.width();
    _header.height = _image.height();
    _header.planes = 1;
    _header.bitCount = 32;
    _header.sizeImage = static_cast<uint32_t>(_image.sizeInBytes());
}

QImage Bitmap::toImage(const BitmapInfoHeader* header, const uint8_t* bits)
{
    if (!header || !bits || header->bitCount != 32 || !isValidPictureSize(header->width, header->height))
        return {};
    const qsizetype bytesPerLine = qsizetype(header->width) * 4;
    // The declared size must cover all rows: 100 by 50 needs 20000 bytes.
    if (qsizetype(header->sizeImage) < bytesPerLine * header->height)
        return {};
    // A QImage built on bits only borrows them; copy() gives the result its own pixels, so it
    // outlives the caller's buffer.
    return QImage(bits, header->width, header->height, bytesPerLine, QImage::Format_ARGB32).copy();
}

}  // namespace engine
