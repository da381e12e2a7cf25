// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeptConverter.h"

#include "KeptScalers.h"
#include "OpaquePixels.h"
#include "RgbaToYuyv.h"
#include "TrackPictures.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace mltservices {
namespace {

using Converter = int (*)(mlt_frame, uint8_t**, mlt_image_format*, mlt_image_format);

// The converter "avcolor_space" gives the frames that have none.
Converter stockConverter()
{
    static const Converter stock = [] {
        Converter found = nullptr;
        mlt_filter filter = mlt_factory_filter(nullptr, "avcolor_space", nullptr);
        mlt_frame frame = mlt_frame_init(nullptr);
        if (filter && frame) {
            mlt_properties_set_int(MLT_FRAME_PROPERTIES(frame), "colorspace", 601);  // else it reads the profile's
            mlt_filter_process(filter, frame);
            found = frame->convert_image;
        }
        mlt_frame_close(frame);
        mlt_filter_close(filter);
        return found;
    }();
    return stock;
}

bool isRgb(AVPixelFormat format)
{
    return av_pix_fmt_desc_get(format)->flags & AV_PIX_FMT_FLAG_RGB;
}

// MLT's flags for a conversion at the same size: no interpolation where none is needed.
int flagsOf(AVPixelFormat from, AVPixelFormat to)
{
    if (isRgb(from) && !isRgb(to))
        return SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
    if (!isRgb(from) && isRgb(to))
        return SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
    if (isRgb(from) && isRgb(to))
        return SWS_BICUBIC | SWS_FULL_CHR_H_INP | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND;
    const AVPixFmtDescriptor* source = av_pix_fmt_desc_get(from);
    const AVPixFmtDescriptor* target = av_pix_fmt_desc_get(to);
    const bool sameChroma =
        source->log2_chroma_w == target->log2_chroma_w && source->log2_chroma_h == target->log2_chroma_h;
    return (sameChroma ? SWS_POINT : SWS_BILINEAR) | SWS_ACCURATE_RND;
}

// The YUV matrix of MLT's colorspace numbers as "avcolor_space" reads them (BT.2020 and
// unknown ones as BT.601).
int matrixOf(int colorspace)
{
    switch (colorspace) {
    case 240: return SWS_CS_SMPTE240M;
    case 709: return SWS_CS_ITU709;
    default: return SWS_CS_ITU601;
    }
}

// True when this converter makes the conversion itself: 8-bit formats, YUV ones at even sizes.
bool convertsItself(mlt_properties frame, mlt_image_format from, mlt_image_format to, int width, int height)
{
    const auto converted = [&](mlt_image_format format) {
        const AVPixelFormat pixels = pixelFormatOf(format);
        return pixels != AV_PIX_FMT_NONE && pixels != AV_PIX_FMT_YUV422P16LE
               && (isRgb(pixels) || (width % 2 == 0 && height % 2 == 0));
    };
    return from != to && converted(from) && converted(to) && width > 0 && height > 0
           && !mlt_properties_get_int(frame, "convert_image_width")
           && !mlt_properties_get_int(frame, "convert_image_height");
}

// The alpha channel of an RGBA picture of `pixels` pixels, as the frame's alpha mask; none
// when the picture is opaque, which a frame without a mask is to every reader of masks (a
// 1080p mask is 2 MiB, held as long as the frame).
void takeAlpha(mlt_frame frame, const uint8_t* rgba, int pixels)
{
    if (opaqueRgba(rgba, std::size_t(pixels))) {
        mlt_frame_set_alpha(frame, nullptr, 0, nullptr);
        return;
    }
    auto* alpha = static_cast<uint8_t*>(mlt_pool_alloc(pixels));
    if (!alpha)
        return;
    for (int pixel = 0; pixel < pixels; ++pixel)
        alpha[pixel] = rgba[pixel * 4 + 3];
    mlt_frame_set_alpha(frame, alpha, pixels, mlt_pool_release);
}

// The frame's alpha mask, when it covers the picture, into an RGBA picture's alpha channel.
void giveAlpha(mlt_frame frame, uint8_t* rgba, int pixels)
{
    int size = 0;
    const auto* alpha =
        static_cast<const uint8_t*>(mlt_properties_get_data(MLT_FRAME_PROPERTIES(frame), "alpha", &size));
    if (!alpha || size < pixels)
        return;
    for (int pixel = 0; pixel < pixels; ++pixel)
        rgba[pixel * 4 + 3] = alpha[pixel];
}

// The conversion of the frame's picture to `output` with libswscale's `flags`, or MLT's own
// flags for the two formats where `flags` is 0.
int convertWith(mlt_frame frame, uint8_t** image, mlt_image_format* format, mlt_image_format output, int flags)
{
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    const int width = mlt_properties_get_int(properties, "width");
    const int height = mlt_properties_get_int(properties, "height");
    if (!convertsItself(properties, *format, output, width, height))
        return stockConverter()(frame, image, format, output);
    const mlt_profile profile = mlt_service_profile(MLT_PRODUCER_SERVICE(mlt_frame_get_original_producer(frame)));
    const int profileColorspace = profile ? profile->colorspace : 601;
    const AVPixelFormat from = pixelFormatOf(*format);
    const AVPixelFormat to = pixelFormatOf(output);
    // Into RGB the matrix is BT.601's, as libswscale wants it; the target range is always limited.
    const Scaling scaling{width,
                          height,
                          from,
                          width,
                          height,
                          to,
                          flags ? flags : flagsOf(from, to),
                          true,
                          matrixOf(mlt_properties_get_int(properties, "colorspace")),
                          mlt_properties_get_int(properties, "full_range") ? 1 : 0,
                          matrixOf(isRgb(to) ? 601 : profileColorspace),
                          0};
    SwsContext* scaler = keptScaler(scaling);
    if (!scaler)
        return stockConverter()(frame, image, format, output);
    const int size =
        std::max(av_image_get_buffer_size(to, width, height, 1), mlt_image_format_size(output, width, height, nullptr));
    auto* converted = static_cast<uint8_t*>(mlt_pool_alloc(size));
    if (!converted)
        return 1;
    if (*format == mlt_image_rgba)
        takeAlpha(frame, *image, width * height);
    uint8_t* planes[4] = {};
    int strides[4] = {};
    uint8_t* targetPlanes[4] = {};
    int targetStrides[4] = {};
    av_image_fill_arrays(planes, strides, *image, from, width, height, 1);
    av_image_fill_arrays(targetPlanes, targetStrides, converted, to, width, height, 1);
    sws_scale(scaler, planes, strides, 0, height, targetPlanes, targetStrides);
    if (!isRgb(to))
        mlt_properties_set_int(properties, "colorspace", profileColorspace);
    mlt_properties_set_int(properties, "full_range", 0);
    mlt_frame_set_image(frame, converted, size, mlt_pool_release);
    mlt_properties_set_int(properties, "format", output);
    *image = converted;
    *format = output;
    if (output == mlt_image_rgba)
        giveAlpha(frame, converted, width * height);
    else if (!isRgb(to))
        releaseTrackPictures(frame);  // what an encoder takes: the tracks' pictures are done with
    return 0;
}

int convert(mlt_frame frame, uint8_t** image, mlt_image_format* format, mlt_image_format output)
{
    return convertWith(frame, image, format, output, 0);
}

// The frame's RGBA picture of even sizes to 4:2:2 as convertRepeatingChroma gives it
// (rgbaToYuyv), in the profile's YUV matrix as convertWith converts into YUV. The encoder reads
// no alpha mask, so the frame keeps none.
int convertRgbaPairingChroma(mlt_frame frame, uint8_t** image, mlt_image_format* format)
{
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    const int width = mlt_properties_get_int(properties, "width");
    const int height = mlt_properties_get_int(properties, "height");
    if (width <= 0 || height <= 0 || width % 2 || height % 2)
        return 1;
    const mlt_profile profile = mlt_service_profile(MLT_PRODUCER_SERVICE(mlt_frame_get_original_producer(frame)));
    const int colorspace = profile ? profile->colorspace : 601;
    const int size = mlt_image_format_size(mlt_image_yuv422, width, height, nullptr);
    auto* converted = static_cast<uint8_t*>(mlt_pool_alloc(size));
    if (!converted)
        return 1;
    rgbaToYuyv(*image, width, height, converted, colorspace);
    mlt_frame_set_alpha(frame, nullptr, 0, nullptr);
    mlt_properties_set_int(properties, "colorspace", colorspace);
    mlt_properties_set_int(properties, "full_range", 0);
    mlt_frame_set_image(frame, converted, size, mlt_pool_release);
    mlt_properties_set_int(properties, "format", mlt_image_yuv422);
    *image = converted;
    *format = mlt_image_yuv422;
    releaseTrackPictures(frame);
    return 0;
}

}  // namespace

int convertRepeatingChroma(mlt_frame frame, uint8_t** image, mlt_image_format* format)
{
    if (*format == mlt_image_rgba)
        return convertRgbaPairingChroma(frame, image, format);
    if (*format != mlt_image_yuv420p)
        return 1;
    return convertWith(frame, image, format, mlt_image_yuv422, SWS_POINT | SWS_ACCURATE_RND);
}

void useKeptConverter(mlt_frame frame)
{
    if (frame->convert_image && frame->convert_image == stockConverter())
        frame->convert_image = convert;
}

}  // namespace mltservices
