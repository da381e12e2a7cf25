// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeptScalers.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <list>

namespace mltservices {
namespace {

// Hands out libswscale contexts, keeping up to four for each thread. keptScaler() looks for an
// equal Scaling in the calling thread's list and calls make() when there is none, dropping the
// longest unused context if the list is full. The lists are thread_local, so they need no lock.
// They own their contexts: a caller must not free one, nor hold it for later, as four other
// scalings asked for on that thread can push it out.
constexpr std::size_t kPerThread = 4;

struct Kept {
    Scaling scaling;
    SwsContext* context = nullptr;
};

SwsContext* make(const Scaling& scaling)
{
    SwsContext* context = sws_getContext(scaling.width, scaling.height, scaling.format, scaling.toWidth,
                                         scaling.toHeight, scaling.toFormat, scaling.flags, nullptr, nullptr, nullptr);
    if (context && scaling.colours) {
        int* inverse = nullptr;
        int* table = nullptr;
        int sourceRange = 0, targetRange = 0, brightness = 0, contrast = 0, saturation = 0;
        // Read first so that brightness, contrast and saturation go back unchanged below; only the
        // matrices and ranges are replaced.
        sws_getColorspaceDetails(context, &inverse, &sourceRange, &table, &targetRange, &brightness, &contrast,
                                 &saturation);
        sws_setColorspaceDetails(context, sws_getCoefficients(scaling.matrix), scaling.fullRange,
                                 sws_getCoefficients(scaling.toMatrix), scaling.toFullRange, brightness, contrast,
                                 saturation);
    }
    return context;
}

// A thread's scalers, the last used first.
struct ThreadScalers {
    ~ThreadScalers()
    {
        // Runs when the thread ends, as the list is thread_local.
        for (const Kept& kept : scalers)
            sws_freeContext(kept.context);
    }
    std::list<Kept> scalers;
};

}  // namespace

AVPixelFormat pixelFormatOf(mlt_image_format format)
{
    switch (format) {
    case mlt_image_rgb: return AV_PIX_FMT_RGB24;
    case mlt_image_rgba: return AV_PIX_FMT_RGBA;
    case mlt_image_yuv422: return AV_PIX_FMT_YUYV422;
    case mlt_image_yuv420p: return AV_PIX_FMT_YUV420P;
    case mlt_image_yuv422p16: return AV_PIX_FMT_YUV422P16LE;
    default: return AV_PIX_FMT_NONE;
    }
}

SwsContext* keptScaler(const Scaling& scaling)
{
    thread_local ThreadScalers thread;
    std::list<Kept>& scalers = thread.scalers;
    // Compares every field, the matrices and ranges too, even where `colours` is false and make()
    // ignores them.
    const auto found =
        std::find_if(scalers.begin(), scalers.end(), [&](const Kept& kept) { return kept.scaling == scaling; });
    if (found != scalers.end()) {
        scalers.splice(scalers.begin(), scalers, found);
        return found->context;
    }
    // Made before anything is dropped, so a failure leaves the kept scalers as they were.
    SwsContext* context = make(scaling);
    if (!context)
        return nullptr;
    if (scalers.size() == kPerThread) {
        sws_freeContext(scalers.back().context);
        scalers.pop_back();
    }
    scalers.push_front({scaling, context});
    return context;
}

}  // namespace mltservices
