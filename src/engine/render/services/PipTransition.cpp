#include "PipTransition.h"

#include "AnimatedProperty.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mltservices {
namespace {

// The largest side the B picture is asked for, against runaway sizes in a damaged graph.
constexpr int kMaxSide = 16384;

struct Placement {
    double x = 0.5;
    double y = 0.5;
    double width = 1.0;
    double height = 1.0;
    double angle = 0.0;
    double opacity = 1.0;
};

Placement placementAt(mlt_transition transition, mlt_frame frame)
{
    mlt_properties properties = MLT_TRANSITION_PROPERTIES(transition);
    const int position = mlt_transition_get_position(transition, frame);
    const int length = mlt_transition_get_length(transition);
    Placement placement;
    placement.x = animated(properties, "x", placement.x, position, length);
    placement.y = animated(properties, "y", placement.y, position, length);
    placement.width = animated(properties, "width", placement.width, position, length);
    placement.height = animated(properties, "height", placement.height, position, length);
    placement.angle = animated(properties, "angle", placement.angle, position, length);
    placement.opacity = std::clamp(animated(properties, "opacity", placement.opacity, position, length), 0.0, 1.0);
    return placement;
}

void draw(uint8_t* target, int width, int height, const uint8_t* source, int sourceWidth, int sourceHeight,
          const Placement& placement)
{
    // The A picture below every overlay is opaque, where straight and premultiplied alpha
    // are the same pixels; treating it as premultiplied lets QPainter blend at full speed.
    QImage canvas(target, width, height, width * 4, QImage::Format_RGBA8888_Premultiplied);
    const QImage overlay(source, sourceWidth, sourceHeight, sourceWidth * 4, QImage::Format_RGBA8888);
    QPainter painter(&canvas);
    painter.setOpacity(placement.opacity);
    const QRectF box(-placement.width * width / 2.0, -placement.height * height / 2.0, placement.width * width,
                     placement.height * height);
    painter.translate(placement.x * width, placement.y * height);
    if (placement.angle != 0.0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.rotate(placement.angle);
    }
    painter.drawImage(box, overlay);
}

int getImage(mlt_frame aFrame, uint8_t** image, mlt_image_format* format, int* width, int* height, int writable)
{
    mlt_frame bFrame = mlt_frame_pop_frame(aFrame);
    auto transition = static_cast<mlt_transition>(mlt_frame_pop_service(aFrame));
    const Placement placement = placementAt(transition, aFrame);

    *format = mlt_image_rgba;
    const int error = mlt_frame_get_image(aFrame, image, format, width, height, 1);
    if (error || !*image)
        return error;
    int overlayWidth = static_cast<int>(std::lround(placement.width * *width));
    int overlayHeight = static_cast<int>(std::lround(placement.height * *height));
    if (overlayWidth < 1 || overlayHeight < 1 || overlayWidth > kMaxSide || overlayHeight > kMaxSide
        || placement.opacity <= 0.0)
        return 0;

    mlt_properties bProperties = MLT_FRAME_PROPERTIES(bFrame);
    mlt_properties_set_int(bProperties, "distort", 1);
    if (const char* rescale = mlt_properties_get(MLT_FRAME_PROPERTIES(aFrame), "consumer.rescale"))
        mlt_properties_set(bProperties, "consumer.rescale", rescale);
    uint8_t* overlay = nullptr;
    mlt_image_format overlayFormat = mlt_image_rgba;
    if (mlt_frame_get_image(bFrame, &overlay, &overlayFormat, &overlayWidth, &overlayHeight, 0) != 0 || !overlay
        || overlayFormat != mlt_image_rgba)
        return 0;  // nothing to lay over: the A picture stays as it is
    draw(*image, *width, *height, overlay, overlayWidth, overlayHeight, placement);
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
