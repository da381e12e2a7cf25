// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleProducer.h"

#include "NewProducer.h"
#include "engine/titles/TitleRenderer.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <mutex>
#include <vector>

namespace mltservices {
namespace {

// The largest side a frame is drawn at, against runaway sizes in a damaged graph.
constexpr int kMaxSide = 16384;
constexpr const char* kCacheProperty = "_editor_title_cache";
constexpr const char* kPositionProperty = "editor_title.position";

// The titles of the "titles" text last seen and their pictures at the last frame size.
class TitleCache {
public:
    // Draws the titles for frame `index` of `count` on `canvas`.
    void draw(const char* json, QImage& canvas, int64_t index, int64_t count)
    {
        std::lock_guard guard(_mutex);
        const QByteArray text(json ? json : "");
        if (text != _json) {
            _json = text;
            _titles = engine::TitleData::fromJson(text);
            _size = QSize();
        }
        if (canvas.size() != _size) {
            _size = canvas.size();
            _images.clear();
            for (const engine::TitleData& title : _titles)
                _images.push_back(engine::TitleRenderer::image(title, _size));
        }
        QPainter painter(&canvas);
        for (std::size_t i = 0; i < _titles.size(); ++i)
            engine::TitleRenderer::draw(painter, _images[i], _titles[i], _size, index, count);
    }

private:
    std::mutex _mutex;
    QByteArray _json;
    std::vector<engine::TitleData> _titles;
    QSize _size;
    std::vector<QImage> _images;
};

// Turns `count` premultiplied ARGB32 pixels into straight RGBA bytes in place, as
// QImage::convertToFormat(Format_RGBA8888) does.
void toStraightRgba(uint8_t* pixels, std::size_t count)
{
    auto* words = reinterpret_cast<QRgb*>(pixels);
    for (std::size_t i = 0; i < count; ++i) {
        if (words[i] == 0)
            continue;  // clear: the same four zero bytes either way
        const QRgb straight = qUnpremultiply(words[i]);
        uint8_t* bytes = pixels + i * 4;
        bytes[0] = static_cast<uint8_t>(qRed(straight));
        bytes[1] = static_cast<uint8_t>(qGreen(straight));
        bytes[2] = static_cast<uint8_t>(qBlue(straight));
        bytes[3] = static_cast<uint8_t>(qAlpha(straight));
    }
}

void destroyCache(void* cache)
{
    delete static_cast<TitleCache*>(cache);
}

int getImage(mlt_frame frame, uint8_t** buffer, mlt_image_format* format, int* width, int* height, int)
{
    auto producer = static_cast<mlt_producer>(mlt_frame_pop_service(frame));
    mlt_properties properties = MLT_PRODUCER_PROPERTIES(producer);
    mlt_profile profile = mlt_service_profile(MLT_PRODUCER_SERVICE(producer));
    if (*width <= 0 || *height <= 0) {
        *width = profile ? profile->width : 0;
        *height = profile ? profile->height : 0;
    }
    if (*width <= 0 || *height <= 0 || *width > kMaxSide || *height > kMaxSide)
        return 1;

    // Drawn straight into the frame's buffer, then turned into MLT's RGBA (straight alpha,
    // four bytes a pixel, rows without padding) in place: no picture is made per frame.
    const int size = mlt_image_format_size(mlt_image_rgba, *width, *height, nullptr);
    auto* image = static_cast<uint8_t*>(mlt_pool_alloc(size));
    QImage canvas(image, *width, *height, qsizetype{*width} * 4, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    auto* cache = static_cast<TitleCache*>(mlt_properties_get_data(properties, kCacheProperty, nullptr));
    const int64_t index = mlt_properties_get_int64(MLT_FRAME_PROPERTIES(frame), kPositionProperty);
    cache->draw(mlt_properties_get(properties, "titles"), canvas, index,
                mlt_properties_get_int64(properties, "frames"));
    toStraightRgba(image, static_cast<std::size_t>(*width) * *height);
    mlt_frame_set_image(frame, image, size, mlt_pool_release);
    *buffer = image;
    *format = mlt_image_rgba;
    return 0;
}

int getFrame(mlt_producer producer, mlt_frame_ptr frame, int)
{
    *frame = mlt_frame_init(MLT_PRODUCER_SERVICE(producer));
    if (!*frame)
        return 1;
    const mlt_position position = mlt_producer_position(producer);
    mlt_frame_set_position(*frame, position);
    mlt_properties properties = MLT_FRAME_PROPERTIES(*frame);
    mlt_properties_set_int64(properties, kPositionProperty, position);
    mlt_properties_set_int(properties, "progressive", 1);
    mlt_profile profile = mlt_service_profile(MLT_PRODUCER_SERVICE(producer));
    mlt_properties_set_double(properties, "aspect_ratio", profile ? mlt_profile_sar(profile) : 1.0);
    mlt_frame_push_service(*frame, producer);
    mlt_frame_push_get_image(*frame, getImage);
    mlt_producer_prepare_next(producer);
    return 0;
}

}  // namespace

mlt_producer createTitleProducer(mlt_profile profile, mlt_service_type, const char*, char*)
{
    mlt_producer producer = newProducer<getFrame>(profile);
    if (!producer)
        return nullptr;
    mlt_properties_set_data(MLT_PRODUCER_PROPERTIES(producer), kCacheProperty, new TitleCache, 0, destroyCache,
                            nullptr);
    return producer;
}

}  // namespace mltservices
