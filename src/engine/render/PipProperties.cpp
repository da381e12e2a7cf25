// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/PipProperties.h"

#include "engine/program/ClipRenderKeys.h"
#include "engine/program/PipSettings.h"

#include <mlt++/Mlt.h>

#include <QStringList>

namespace render::PipProperties {
namespace {

using namespace engine;

// Translates a picture-in-picture clip's stored settings into text properties on an MLT filter.
// Each setting is decoded by PipSettings, then its numbers and colours pass through small
// formatting helpers and are set as UTF-8. Motion is written on every call, the other parts only
// when they are present or switched on. Nothing is cleared, so a part that is off leaves its
// properties as they were.
QString number(double value)
{
    return QString::number(value, 'g', 9);
}

QString numbers(std::initializer_list<double> values)
{
    QStringList texts;
    for (double value : values)
        texts << number(value);
    return texts.join(QLatin1Char(' '));
}

QString colorText(int32_t packed)
{
    // The lowest byte becomes the first pair and the top byte is dropped: 0x00112233 gives
    // "#332211".
    return QString::asprintf("#%02x%02x%02x", packed & 255, (packed >> 8) & 255, (packed >> 16) & 255);
}

void setText(Mlt::Properties& properties, const char* name, const QString& text)
{
    properties.set(name, text.toUtf8().constData());
}

QString motionText(const std::vector<NLEMotionSegment>& segments)
{
    QStringList texts;
    for (const NLEMotionSegment& s : segments) {
        // Fourteen numbers per segment, told apart only by their order: start size and angle, end
        // size and angle, then four points as x y pairs. No segments give an empty text.
        texts << numbers({s.startWidth, s.startHeight, double(s.startAngle), s.endWidth, s.endHeight,
                          double(s.endAngle), s.points[0].x, s.points[0].y, s.points[1].x, s.points[1].y, s.points[2].x,
                          s.points[2].y, s.points[3].x, s.points[3].y});
    }
    return texts.join(QLatin1Char(';'));
}

QVariant setting(const QVariantMap& settings, const char* key)
{
    return settings.value(QLatin1String(key));
}

}  // namespace

void set(Mlt::Properties& look, const QVariantMap& clipSettings)
{
    setText(look, "motion", motionText(PipSettings::readMotion(setting(clipSettings, kPipMotionKey)).segments));

    const NLEChromaKey key = PipSettings::readChromaKey(setting(clipSettings, kPipChromaKeyKey));
    if (key.enabled) {
        setText(look, "key_color", colorText(key.color));
        setText(look, "key_tolerance", number(key.intensity));
    }
    if (const auto mask = PipSettings::readMask(setting(clipSettings, kPipMaskKey))) {
        setText(look, "mask", mask->image);
        const NLEMaskRecord& placed = mask->placement;
        setText(look, "mask_rect", numbers({placed.centerX, placed.centerY, placed.width, placed.height}));
    }
    const NLEOverlayBorder border = PipSettings::readBorder(setting(clipSettings, kPipBorderKey));
    // A border with no distance counts as switched off, even when enabled.
    if (border.enabled && border.distance > 0) {
        // Dividing by the preview height makes the width relative, so it does not depend on the
        // output size.
        setText(look, "border_width", number(border.distance / PipSettings::kPreviewHeight));
        setText(look, "border_start", colorText(border.startColor));
        setText(look, "border_end", colorText(border.endColor));
        // Percent to fraction: 50 becomes 0.5.
        setText(look, "border_opacity", number(border.opacity / 100.0));
    }
    const NLEOverlayShadow shadow = PipSettings::readShadow(setting(clipSettings, kPipShadowKey));
    if (shadow.enabled && shadow.distance > 0) {
        // Relative to the preview height, like the border's width.
        setText(look, "shadow_distance", number(shadow.distance / PipSettings::kPreviewHeight));
        setText(look, "shadow_color", colorText(shadow.color));
        setText(look, "shadow_opacity", number(shadow.opacity / 100.0));
    }
}

}  // namespace render::PipProperties
