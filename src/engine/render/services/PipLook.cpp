// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipLook.h"

#include <QByteArray>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mltservices {
namespace {

// Reads a look from text properties and builds the pictures that drawing needs from it. of() makes
// one PipLook per service at first use and leaves it with that service's properties, so later
// edits to them are not picked up. The constructor parses motion, key, mask, border and shadow,
// and values that are missing or unreadable fall back to defaults. shape() and border() then share
// one cache under the look's mutex: the placed mask is made first for a size and a masked border
// is derived from it, so a new size throws both away.
constexpr int kSegmentFields = 14;
// Angles are cut to this range before they are cast to int32_t, because casting a double that does
// not fit is undefined.
constexpr double kMaxAngle = 360'000;
// The mask border is the mask spread outwards: drawn shifted to points of circles around
// each pixel, spaced at most this many pixels apart.
constexpr double kSpreadStep = 1.5;

double number(mlt_properties properties, const char* name, double fallback, double low, double high)
{
    if (!mlt_properties_get(properties, name))
        return fallback;
    const double value = mlt_properties_get_double(properties, name);
    // NaN would pass through std::clamp unchanged, so it is caught first; infinities take the
    // fallback too, not the nearest limit.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// Missing or unparsable text becomes black. The opacity replaces any alpha the text had, so it
// alone decides how see-through the colour is.
QColor color(mlt_properties properties, const char* name, double opacity)
{
    const char* text = mlt_properties_get(properties, name);
    QColor parsed = text ? QColor::fromString(QLatin1String(text)) : QColor();
    if (!parsed.isValid())
        parsed = Qt::black;
    parsed.setAlphaF(static_cast<float>(opacity));
    return parsed;
}

// "w h a w h a x y x y x y x y" per segment (see PipTransition.h); unreadable segments are
// left out.
std::vector<NLEMotionSegment> parseMotion(const char* text)
{
    std::vector<NLEMotionSegment> segments;
    if (!text)
        return segments;
    for (const QByteArray& part : QByteArray(text).split(';')) {
        // simplified() trims and collapses whitespace, so extra spaces add no fields. The empty
        // part after a trailing ";" yields one field and is dropped by the count.
        const QList<QByteArray> fields = part.simplified().split(' ');
        if (fields.size() != kSegmentFields)
            continue;
        double values[kSegmentFields];
        bool readable = true;
        for (int i = 0; i < kSegmentFields; ++i) {
            bool ok = false;
            values[i] = fields[i].toDouble(&ok);
            readable = readable && ok && std::isfinite(values[i]);
        }
        if (!readable)
            continue;
        NLEMotionSegment segment{};
        segment.startWidth = static_cast<float>(std::max(0.0, values[0]));
        segment.startHeight = static_cast<float>(std::max(0.0, values[1]));
        // The cast cuts off the fraction: 12.7 becomes 12 degrees.
        segment.startAngle = static_cast<int32_t>(std::clamp(values[2], -kMaxAngle, kMaxAngle));
        segment.endWidth = static_cast<float>(std::max(0.0, values[3]));
        segment.endHeight = static_cast<float>(std::max(0.0, values[4]));
        segment.endAngle = static_cast<int32_t>(std::clamp(values[5], -kMaxAngle, kMaxAngle));
        // The points take fields 6 to 13 in pairs: i = 2 reads x from field 10 and y from field
        // 11.
        for (int i = 0; i < 4; ++i)
            segment.points[i] = {static_cast<float>(values[6 + 2 * i]), static_cast<float>(values[7 + 2 * i])};
        segments.push_back(segment);
    }
    return segments;
}

// A grey picture as premultiplied white whose alpha is the grey; null when it does not load.
QImage loadMask(const char* path)
{
    const QImage grey = path ? QImage(QString::fromUtf8(path)).convertToFormat(QImage::Format_Grayscale8) : QImage();
    if (grey.isNull())
        return {};
    QImage mask(grey.size(), QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* from = grey.constScanLine(y);
        uchar* to = mask.scanLine(y);
        // Premultiplied white has colour bytes equal to its alpha, so one grey value fills all
        // four: 128 becomes (128, 128, 128, 128), half-transparent white.
        for (int x = 0; x < grey.width(); ++x)
            std::fill_n(to + std::ptrdiff_t{4} * x, 4, from[x]);
    }
    return mask;
}

// Turns centre and size into corner and size: "0.5 0.5 0.5 1" gives (0.25, 0, 0.5, 1). Any count
// but four leaves the default, the whole picture; an unreadable field among four keeps just its
// own default.
QRectF maskRect(const char* text)
{
    const QList<QByteArray> fields = QByteArray(text ? text : "").simplified().split(' ');
    double values[4] = {0.5, 0.5, 1.0, 1.0};
    for (int i = 0; i < 4 && fields.size() == 4; ++i) {
        bool ok = false;
        const double value = fields[i].toDouble(&ok);
        if (ok && std::isfinite(value))
            values[i] = i < 2 ? value : std::max(0.0, value);
    }
    return {values[0] - values[2] / 2, values[1] - values[3] / 2, values[2], values[3]};
}

}  // namespace

PipLook::PipLook(mlt_properties properties)
    : _motion(parseMotion(mlt_properties_get(properties, "motion"))),
      _mask(loadMask(mlt_properties_get(properties, "mask"))),
      _maskRect(maskRect(mlt_properties_get(properties, "mask_rect"))),
      _borderWidth(number(properties, "border_width", 0, 0, 1)),
      _shadowDistance(number(properties, "shadow_distance", 0, 0, 1))
{
    // The colour's presence switches the key on; a tolerance alone does nothing.
    if (mlt_properties_get(properties, "key_color")) {
        const QColor key = color(properties, "key_color", 1.0);
        // Red goes in the low byte: "#102030" packs to 0x302010.
        const int packed = key.red() | key.green() << 8 | key.blue() << 16;
        const auto tolerance = static_cast<int32_t>(number(properties, "key_tolerance", 0, 0, 100));
        _key.emplace(NLEChromaKey{.enabled = 1, .reserved = 0, .color = packed, .intensity = tolerance});
    }
    const double borderOpacity = number(properties, "border_opacity", 1, 0, 1);
    _borderStart = color(properties, "border_start", borderOpacity);
    _borderEnd = color(properties, "border_end", borderOpacity);
    _shadowColor = color(properties, "shadow_color", number(properties, "shadow_opacity", 1, 0, 1));
}

const PipLook& PipLook::of(mlt_service service)
{
    mlt_properties properties = MLT_SERVICE_PROPERTIES(service);
    // Held over both lookup and creation, so two threads drawing the first frame cannot each make
    // a look and have the second store destroy the one already in use.
    mlt_service_lock(service);
    auto* look = static_cast<PipLook*>(mlt_properties_get_data(properties, "_look", nullptr));
    if (!look) {
        look = new PipLook(properties);
        // The properties own the look from here, so the returned reference lasts only as long as
        // they keep this entry.
        mlt_properties_set_data(
            properties, "_look", look, 0, [](void* made) { delete static_cast<PipLook*>(made); }, nullptr);
    }
    mlt_service_unlock(service);
    return *look;
}

QImage PipLook::shape(QSize size) const
{
    std::lock_guard guard(_mutex);
    return cachedShape(size);
}

QImage PipLook::border(QSize size, int width) const
{
    std::lock_guard guard(_mutex);
    // std::mutex is not recursive, so this must not go through shape(), which would lock it again.
    const QImage shape = cachedShape(size);
    if (_cache.borderWidth != width) {
        _cache.border = hasMask() ? maskBorder(shape, width) : rectangleBorder(size, width);
        _cache.borderWidth = width;
    }
    return _cache.border;
}

const QImage& PipLook::cachedShape(QSize size) const
{
    if (_cache.size == size)
        return _cache.shape;
    // Reset as a whole, so a border made for the old size cannot be returned for the new one, even
    // at the same width.
    _cache = Sized{size, {}, 0, {}};
    if (hasMask()) {
        _cache.shape = QImage(size, QImage::Format_RGBA8888_Premultiplied);
        // A new QImage has undefined pixels. Whatever the mask rectangle does not reach must be
        // clear, since this alpha cuts the overlay.
        _cache.shape.fill(Qt::transparent);
        QPainter painter(&_cache.shape);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF placed(_maskRect.x() * size.width(), _maskRect.y() * size.height(),
                            _maskRect.width() * size.width(), _maskRect.height() * size.height());
        painter.drawImage(placed, _mask);
    }
    return _cache.shape;
}

QImage PipLook::rectangleBorder(QSize size, int width) const
{
    QImage border(size.grownBy({width, width, width, width}), QImage::Format_RGBA8888_Premultiplied);
    border.fill(Qt::white);
    QPainter painter(&border);
    // Filling with transparent in the default mode would change nothing; Clear really empties the
    // hole.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(QPoint(width, width), size), Qt::transparent);
    // colorBorder() opens its own painter on this picture, and a QImage takes only one active
    // painter at a time.
    painter.end();
    colorBorder(border);
    return border;
}

QImage PipLook::maskBorder(const QImage& shape, int width) const
{
    QImage spread(shape.size().grownBy({width, width, width, width}), QImage::Format_RGBA8888_Premultiplied);
    spread.fill(Qt::transparent);
    QPainter painter(&spread);
    // Circumference over step: width 10 gives 62.8 / 1.5, so 42 steps. Width 1 gives 5, raised to
    // 8; from width 23 up the count stays at 96, which limits the work to 192 draws.
    const int steps = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi * width / kSpreadStep)), 8, 96);
    // The half-radius ring helps fill the gap the outer ring leaves where the shape is thinner
    // than the border is wide.
    for (double radius : {double(width), width / 2.0}) {
        for (int i = 0; i < steps; ++i) {
            const double turn = 2 * std::numbers::pi * i / steps;
            painter.drawImage(QPointF(width + radius * std::cos(turn), width + radius * std::sin(turn)), shape);
        }
    }
    // Takes the shape itself back out, leaving the band around it; where the mask is half clear,
    // the border shows through by half.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.drawImage(QPoint(width, width), shape);
    painter.end();
    colorBorder(spread);
    return spread;
}

void PipLook::colorBorder(QImage& border) const
{
    QLinearGradient gradient(0, 0, border.width(), border.height());
    gradient.setColorAt(0, _borderStart);
    gradient.setColorAt(1, _borderEnd);
    QPainter painter(&border);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);  // keeps the border's shape
    painter.fillRect(border.rect(), gradient);
}

}  // namespace mltservices
