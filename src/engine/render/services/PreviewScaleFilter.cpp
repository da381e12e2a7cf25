// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewScaleFilter.h"

#include "DecodeOrder.h"
#include "KeptPictures.h"
#include "KeptScalers.h"
#include "StillProducer.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <cstdint>
#include <cstring>

namespace mltservices {
namespace {

constexpr const char* kStockScaler = "_stock_scaler";
constexpr const char* kOrder = "_decode_order";
constexpr const char* kNumber = "_scaler_number";  // the scaler's own, for KeptPictures
constexpr const char* kExporting = "_exporting";   // an export's scaler (kExportScaler)

// The YUV matrix of MLT's colorspace numbers, as MLT's own conversions read them.
int matrixOf(int colorspace)
{
    switch (colorspace) {
    case 240: return SWS_CS_SMPTE240M;
    case 709: return SWS_CS_ITU709;
    case 2020: return SWS_CS_BT2020;
    default: return SWS_CS_ITU601;
    }
}

// True when the media has a display rotation, which its producer applies to the pictures it
// converts (those go the stock way).
bool turned(mlt_properties frame)
{
    for (int index = 0; index < mlt_properties_count(frame); ++index) {
        const char* name = mlt_properties_get_name(frame, index);
        if (name && std::strstr(name, ".codec.rotate") && mlt_properties_get_double(frame, name) != 0.0)
            return true;
    }
    return false;
}

// True when the media decodes to 8-bit 4:2:0 YUV, which its reader hands over as it is: made
// into RGBA from that, its pictures lose nothing the reader's own conversion keeps (the reader
// would make 4:2:2 of other formats, RGB ones too).
bool decodedAs420(mlt_properties frame)
{
    for (int index = 0; index < mlt_properties_count(frame); ++index) {
        const char* name = mlt_properties_get_name(frame, index);
        if (name && std::strstr(name, ".codec.pix_fmt")) {
            const char* decoded = mlt_properties_get_value(frame, index);
            return decoded && (!std::strcmp(decoded, "yuv420p") || !std::strcmp(decoded, "yuvj420p"));
        }
    }
    return false;
}

// True when the picture asked is one this filter makes itself: for a player RGBA or YUV 4:2:2
// (as a dissolve asks it) at another size than the media's, for an export RGBA of a 4:2:0
// media file at any size. A still's reader scales its own.
bool scalesItself(mlt_properties frame, bool exporting, mlt_image_format format, int width, int height)
{
    const int mediaWidth = mlt_properties_get_int(frame, "meta.media.width");
    const int mediaHeight = mlt_properties_get_int(frame, "meta.media.height");
    const char* interpolation = mlt_properties_get(frame, "consumer.rescale");
    const bool resized = width != mediaWidth || height != mediaHeight;
    const bool made = exporting
                          ? format == mlt_image_rgba && decodedAs420(frame)
                          : resized && (format == mlt_image_rgba || (format == mlt_image_yuv422 && width % 2 == 0));
    return made && width > 0 && height > 0 && mediaWidth > 0 && mediaHeight > 0
           && !(interpolation && !std::strcmp(interpolation, "none")) && !turned(frame)
           && !mlt_properties_get_int(frame, kStillFrame);
}

// The decoded picture converted and scaled to RGBA at width x height, into `scaled`.
int scaleInto(mlt_frame frame, uint8_t* scaled, int width, int height)
{
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    uint8_t* decoded = nullptr;
    mlt_image_format format = mlt_image_none;  // as decoded
    int decodedWidth = mlt_properties_get_int(properties, "meta.media.width");
    int decodedHeight = mlt_properties_get_int(properties, "meta.media.height");
    if (mlt_frame_get_image(frame, &decoded, &format, &decodedWidth, &decodedHeight, 0) != 0 || !decoded)
        return 1;
    // A format this filter does not read, a 4:2:0 picture of an odd size (whose chroma MLT may
    // lay out otherwise than FFmpeg) or a separate alpha mask: to RGBA at its own size first.
    const bool odd = format == mlt_image_yuv420p && (decodedWidth % 2 || decodedHeight % 2);
    if (pixelFormatOf(format) == AV_PIX_FMT_NONE || odd || (format != mlt_image_rgba && mlt_frame_get_alpha(frame))) {
        if (!frame->convert_image || frame->convert_image(frame, &decoded, &format, mlt_image_rgba) != 0)
            return 1;
    }
    const AVPixelFormat from = pixelFormatOf(format);
    const Scaling scaling{decodedWidth,
                          decodedHeight,
                          from,
                          width,
                          height,
                          AV_PIX_FMT_RGBA,
                          SWS_BILINEAR,
                          from != AV_PIX_FMT_RGB24 && from != AV_PIX_FMT_RGBA,
                          matrixOf(mlt_properties_get_int(properties, "colorspace")),
                          mlt_properties_get_int(properties, "full_range"),
                          SWS_CS_DEFAULT,
                          1};
    SwsContext* scaler = keptScaler(scaling);
    if (!scaler)
        return 1;
    // MLT lays planes one after the other, unpadded, as FFmpeg does with an alignment of 1
    // (mlt_image_format_planes misplaces the third plane of 4:2:0 pictures).
    uint8_t* planes[4] = {};
    int strides[4] = {};
    if (av_image_fill_arrays(planes, strides, decoded, from, decodedWidth, decodedHeight, 1) < 0)
        return 1;
    uint8_t* target[4] = {scaled};
    int targetStrides[4] = {width * 4};
    sws_scale(scaler, planes, strides, 0, decodedHeight, target, targetStrides);
    return 0;
}

// The decoded picture converted and scaled to RGBA at width x height: for a player the one
// kept from before (KeptPictures), else made and kept (an export asks each picture once);
// then converted to `format` at that size.
int scaleDecoded(mlt_filter filter, mlt_frame frame, uint8_t** image, mlt_image_format* format, int width, int height)
{
    mlt_properties own = MLT_FILTER_PROPERTIES(filter);
    const bool keeps = !mlt_properties_get_int(own, kExporting);
    const KeptPictures::Key key{mlt_properties_get_int64(own, kNumber), mlt_frame_get_position(frame),
                                mlt_frame_original_position(frame), width, height};
    const bool readying = mlt_properties_get_int(MLT_FRAME_PROPERTIES(frame), kReadyFrame);
    if (readying && keeps && KeptPictures::shared().holdsFrame(key))
        return 1;  // ready as it is: nothing to decode
    const int size = mlt_image_format_size(mlt_image_rgba, width, height, nullptr);
    auto* scaled = static_cast<uint8_t*>(mlt_pool_alloc(size));
    if (!scaled)
        return 1;
    if (!keeps || readying || !KeptPictures::shared().copy(key, scaled, size)) {
        if (scaleInto(frame, scaled, width, height) != 0) {
            mlt_pool_release(scaled);
            return 1;
        }
        if (keeps && !readying)
            KeptPictures::shared().keep(key, scaled, size);
    }
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    mlt_frame_set_image(frame, scaled, size, mlt_pool_release);
    mlt_frame_set_alpha(frame, nullptr, 0, nullptr);  // RGBA holds its own
    mlt_properties_set_int(properties, "format", mlt_image_rgba);
    mlt_properties_set_int(properties, "width", width);
    mlt_properties_set_int(properties, "height", height);
    *image = scaled;
    mlt_image_format made = mlt_image_rgba;
    if (*format != made && (!frame->convert_image || frame->convert_image(frame, image, &made, *format) != 0))
        return 1;
    *format = made;
    return 0;
}

DecodeOrder& orderOf(mlt_filter filter)
{
    return *static_cast<DecodeOrder*>(mlt_properties_get_data(MLT_FILTER_PROPERTIES(filter), kOrder, nullptr));
}

int getImage(mlt_frame frame, uint8_t** image, mlt_image_format* format, int* width, int* height, int writable)
{
    auto filter = static_cast<mlt_filter>(mlt_frame_pop_service(frame));
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the ticket rides MLT's stack of pointers, never dereferenced
    const auto ticket = static_cast<int64_t>(reinterpret_cast<intptr_t>(mlt_frame_pop_service(frame)));
    const int stockSteps = mlt_frame_pop_service_int(frame);
    const bool scales =
        scalesItself(MLT_FRAME_PROPERTIES(frame), mlt_properties_get_int(MLT_FILTER_PROPERTIES(filter), kExporting),
                     *format, *width, *height);
    if (scales) {
        for (int step = 0; step < stockSteps; ++step)
            mlt_frame_pop_service(frame);  // the stock scaler is passed over
    }
    DecodeOrder& order = orderOf(filter);
    order.enter(ticket);
    const int error = scales ? scaleDecoded(filter, frame, image, format, *width, *height)
                             : mlt_frame_get_image(frame, image, format, width, height, writable);
    order.leave(ticket);
    return error;
}

mlt_frame process(mlt_filter filter, mlt_frame frame)
{
    // The stock scaler's steps go on the frame first; getImage runs them, or passes them over.
    auto stock = static_cast<mlt_filter>(mlt_properties_get_data(MLT_FILTER_PROPERTIES(filter), kStockScaler, nullptr));
    mlt_deque steps = MLT_FRAME_IMAGE_STACK(frame);
    const int before = mlt_deque_count(steps);
    stock->process(stock, frame);
    mlt_frame_push_service_int(frame, mlt_deque_count(steps) - before);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the ticket rides MLT's stack of pointers, never dereferenced
    mlt_frame_push_service(frame, reinterpret_cast<void*>(intptr_t(orderOf(filter).issue())));
    mlt_frame_push_service(frame, filter);
    mlt_frame_push_get_image(frame, getImage);
    return frame;
}

void destroyOrder(void* order)
{
    delete static_cast<DecodeOrder*>(order);
}

}  // namespace

mlt_filter createPreviewScaleFilter(mlt_profile profile, mlt_service_type, const char* id, char*)
{
    mlt_filter stock = mlt_factory_filter(profile, "swscale", nullptr);
    if (!stock || !stock->process) {
        mlt_filter_close(stock);
        return nullptr;
    }
    mlt_filter filter = mlt_filter_new();
    if (!filter) {
        mlt_filter_close(stock);
        return nullptr;
    }
    mlt_properties_set_data(MLT_FILTER_PROPERTIES(filter), kStockScaler, stock, 0,
                            reinterpret_cast<mlt_destructor>(mlt_filter_close), nullptr);
    mlt_properties_set_data(MLT_FILTER_PROPERTIES(filter), kOrder, new DecodeOrder, 0, destroyOrder, nullptr);
    static std::atomic<int64_t> scalers{0};
    mlt_properties_set_int64(MLT_FILTER_PROPERTIES(filter), kNumber, ++scalers);
    mlt_properties_set_int(MLT_FILTER_PROPERTIES(filter), kExporting, id && !std::strcmp(id, kExportScaler));
    filter->process = process;
    return filter;
}

}  // namespace mltservices
