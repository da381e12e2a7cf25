// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipTransition.h"

#include "AnimatedProperty.h"
#include "PipClipFilter.h"
#include "PipLook.h"
#include "PipPainter.h"

#include "engine/program/MotionPath.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace mltservices {
namespace {

// The largest side the B picture is asked for, against runaway sizes in a damaged graph.
constexpr int kMaxSide = 16384;

// The placement at `position` of `length` frames, from `properties` (the transition's, or
// those of the filter that carried the clip's own look).
PipPlacement placementAt(mlt_properties properties, int position, int length, const PipLook& look)
{
    PipPlacement placement;
    NLEPointF center{};
    NLESizeF size{};
    double angle = 0.0;
    if (engine::MotionPath::stateAt(look.motion(), {.index = position, .count = length}, &center, &size, &angle)) {
        placement.x = center.x;
        placement.y = center.y;
        placement.width = size.width;
        placement.height = size.height;
        placement.angle = angle;
    } else {
        readPlacement(properties, {position, length}, placement);
    }
    placement.opacity = std::clamp(animated(properties, "opacity", placement.opacity, {position, length}), 0.0, 1.0);
    return placement;
}

int getImage(mlt_frame aFrame, uint8_t** image, mlt_image_format* format, int* width, int* height, int writable)
{
    mlt_frame bFrame = mlt_frame_pop_frame(aFrame);
    auto transition = static_cast<mlt_transition>(mlt_frame_pop_service(aFrame));
    // A clip's frame carries its own look and place in the clip (PipClipFilter.h); any other
    // frame is drawn by the transition's own, over the transition's span.
    mlt_properties bProperties = MLT_FRAME_PROPERTIES(bFrame);
    auto* clip = static_cast<mlt_filter>(mlt_properties_get_data(bProperties, kPipClipKey, nullptr));
    const mlt_service source = clip ? MLT_FILTER_SERVICE(clip) : MLT_TRANSITION_SERVICE(transition);
    const int position = clip ? mlt_properties_get_int(bProperties, kPipClipPositionKey)
                              : int(mlt_transition_get_position(transition, aFrame));
    const int length =
        clip ? mlt_properties_get_int(bProperties, kPipClipLengthKey) : int(mlt_transition_get_length(transition));
    const PipLook& look = PipLook::of(source);
    const PipPlacement placement = placementAt(MLT_SERVICE_PROPERTIES(source), position, length, look);

    *format = mlt_image_rgba;
    const int error = mlt_frame_get_image(aFrame, image, format, width, height, 1);
    if (error || !*image)
        return error;
    int overlayWidth = static_cast<int>(std::lround(placement.width * *width));
    int overlayHeight = static_cast<int>(std::lround(placement.height * *height));
    if (overlayWidth < 1 || overlayHeight < 1 || overlayWidth > kMaxSide || overlayHeight > kMaxSide
        || placement.opacity <= 0.0)
        return 0;

    mlt_properties_set_int(bProperties, "distort", 1);
    if (const char* rescale = mlt_properties_get(MLT_FRAME_PROPERTIES(aFrame), "consumer.rescale"))
        mlt_properties_set(bProperties, "consumer.rescale", rescale);
    uint8_t* overlay = nullptr;
    mlt_image_format overlayFormat = mlt_image_rgba;
    if (mlt_frame_get_image(bFrame, &overlay, &overlayFormat, &overlayWidth, &overlayHeight, 0) != 0 || !overlay
        || overlayFormat != mlt_image_rgba)
        return 0;  // nothing to lay over: the A picture stays as it is
    // The A picture below every overlay is opaque, where straight and premultiplied alpha
    // are the same pixels; treating it as premultiplied lets QPainter blend at full speed.
    QImage canvas(*image, *width, *height, qsizetype{*width} * 4, QImage::Format_RGBA8888_Premultiplied);
    PipPainter(canvas).paint(
        QImage(overlay, overlayWidth, overlayHeight, qsizetype{overlayWidth} * 4, QImage::Format_RGBA8888), placement,
        look);
    // Painted in, the overlay's picture is not needed again, but its frame lives as long as the
    // output frame, which an export keeps queued for its encoder: a title's is a whole frame.
    mlt_frame_set_image(bFrame, nullptr, 0, nullptr);
    mlt_frame_set_alpha(bFrame, nullptr, 0, nullptr);
    return 0;
}

mlt_frame process(mlt_transition transition, mlt_frame aFrame, mlt_frame bFrame)
{
    mlt_frame_push_service(aFrame, transition);
    mlt_frame_push_frame(aFrame, bFrame);
    mlt_frame_push_get_image(aFrame, getImage);
    return aFrame;
}

}  // namespace

mlt_transition createPipTransition(mlt_profile, mlt_service_type, const char*, char*)
{
    mlt_transition transition = mlt_transition_new();
    if (!transition)
        return nullptr;
    transition->process = process;
    mlt_properties_set_int(MLT_TRANSITION_PROPERTIES(transition), "_transition_type", 1);  // pictures only
    return transition;
}

}  // namespace mltservices
