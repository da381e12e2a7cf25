// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopiedPicture.h"

#include <cstring>

namespace mltservices {

void CopiedPicture::take(mlt_frame frame, const uint8_t* image, mlt_image_format format, int width, int height)
{
    const int size = mlt_image_format_size(format, width, height, nullptr);
    // Nothing can be stored for such a format or size; the empty buffer makes rgba() return a null
    // image instead of the previous picture.
    if (size <= 0) {
        _bytes.clear();
        return;
    }
    _bytes.resize(size);
    // Copies the planes as one block, so `image` must hold at least `size` bytes laid out as MLT
    // packs this format.
    std::memcpy(_bytes.data(), image, size);
    _format = format;
    _width = width;
    _height = height;
    const mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    // Kept now because the frame may be gone when rgba() runs; the YUV conversion there depends on
    // both values.
    _colorspace = mlt_properties_get_int(properties, "colorspace");
    _fullRange = mlt_properties_get_int(properties, "full_range");
}

QImage CopiedPicture::rgba() const
{
    if (_bytes.isEmpty())
        return {};
    // The QImage only points into _bytes, which the next take() overwrites, so the caller gets a
    // deep copy.
    if (_format == mlt_image_rgba)
        return QImage(reinterpret_cast<const uchar*>(_bytes.constData()), _width, _height, qsizetype{_width} * 4,
                      QImage::Format_RGBA8888)
            .copy();
    // A frame holding the picture, converted by MLT's own colour space converter.
    mlt_filter converter = mlt_factory_filter(nullptr, "avcolor_space", nullptr);
    if (!converter)
        return {};
    mlt_frame frame = mlt_frame_init(nullptr);
    const mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    // The frame owns its picture and releases it to MLT's pool, so it gets a pool block of its
    // own; _bytes stays as it was and rgba() can be called again.
    auto* image = static_cast<uint8_t*>(mlt_pool_alloc(int(_bytes.size())));
    std::memcpy(image, _bytes.constData(), _bytes.size());
    mlt_frame_set_image(frame, image, int(_bytes.size()), mlt_pool_release);
    // The frame must describe its picture before the filter processes it, since the converter
    // reads these properties to interpret the bytes.
    mlt_properties_set_int(properties, "format", _format);
    mlt_properties_set_int(properties, "width", _width);
    mlt_properties_set_int(properties, "height", _height);
    mlt_properties_set_int(properties, "colorspace", _colorspace);
    mlt_properties_set_int(properties, "full_range", _fullRange);
    // This only gives the frame its conversion function; the conversion itself happens in
    // mlt_frame_get_image below.
    mlt_filter_process(converter, frame);
    mlt_image_format format = mlt_image_rgba;
    uint8_t* converted = nullptr;
    int width = _width;
    int height = _height;
    QImage picture;
    // `format` is also an output, so it is checked again: bytes left in another format must not be
    // read as RGBA. The copy is needed because the converted picture goes away with the frame.
    if (mlt_frame_get_image(frame, &converted, &format, &width, &height, 0) == 0 && converted
        && format == mlt_image_rgba)
        picture = QImage(converted, width, height, qsizetype{width} * 4, QImage::Format_RGBA8888).copy();
    mlt_frame_close(frame);
    mlt_filter_close(converter);
    return picture;
}

}  // namespace mltservices
