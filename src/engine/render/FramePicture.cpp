#include "engine/render/FramePicture.h"

#include <mlt++/Mlt.h>

namespace render {

QImage framePicture(Mlt::Frame* frame, QSize size)
{
    QImage picture(size, QImage::Format_RGBA8888);
    picture.fill(Qt::black);
    if (!frame)
        return picture;
    frame->set("consumer.rescale", "bilinear");
    mlt_image_format format = mlt_image_rgba;
    int width = size.width();
    int height = size.height();
    const uint8_t* image = frame->get_image(format, width, height);
    if (!image || format != mlt_image_rgba || width <= 0 || height <= 0)
        return picture;
    const QImage rendered(image, width, height, width * 4, QImage::Format_RGBA8888);
    return rendered.size() == size ? rendered.copy()
                                   : rendered.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace render
