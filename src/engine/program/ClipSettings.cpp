// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/ClipSettings.h"

#include "engine/program/ClipRenderKeys.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/library/ResourceText.h"

#include <algorithm>
#include <cmath>

namespace engine::ClipSettings {
namespace {

// Turns the untyped settings of a clip into typed values and back, and holds the limits of those
// values. The readers start from neutral or default values and take over what the map has, so a
// missing entry still gives a usable result. The writers build maps with the same texts the
// readers look up, so a change to one side needs the other. Colour, hue, volume, fade, pitch,
// rotation and mirror values are read as stored, so their limits must be applied before storing;
// tilt-shift, mosaic and face-off numbers are also clamped on reading.
int32_t intOf(const QVariantMap& settings, const char* key, int32_t fallback)
{
    const QVariant value = settings.value(QString::fromLatin1(key));
    return value.isValid() ? value.toInt() : fallback;
}

double doubleOf(const QVariantMap& map, const QString& key)
{
    return map.value(key).toDouble();
}

double fraction(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// A missing key or a value that is no map gives an empty map, from which the callers read their
// defaults.
QVariantMap mapOf(const QVariantMap& settings, const char* key)
{
    return settings.value(QString::fromLatin1(key)).toMap();
}

NLEMosaicArea mosaicAreaOf(const QVariantMap& stored, const NLEMosaicArea& fallback)
{
    NLEMosaicArea area = fallback;
    area.blockSize = stored.value(QStringLiteral("blockSize"), area.blockSize).toInt();
    // The one field that does not follow `fallback`: an area without this entry is not in use.
    area.inUse = stored.value(QStringLiteral("inUse")).toBool() ? 1 : 0;
    area.centerX = stored.value(QStringLiteral("centerX"), area.centerX).toDouble();
    area.centerY = stored.value(QStringLiteral("centerY"), area.centerY).toDouble();
    area.width = stored.value(QStringLiteral("width"), area.width).toDouble();
    area.height = stored.value(QStringLiteral("height"), area.height).toDouble();
    return clampMosaicArea(area);
}

}  // namespace

Picture pictureOf(const QVariantMap& settings)
{
    Picture picture;
    picture.brightness = intOf(settings, kBrightnessKey, 0);
    picture.contrast = intOf(settings, kContrastKey, 0);
    picture.saturation = intOf(settings, kSaturationKey, 0);
    picture.hue = intOf(settings, kHueKey, 0);
    picture.rotation = intOf(settings, kRotationKey, 0);
    picture.mirror = intOf(settings, kMirrorKey, 0);
    const QVariantList crop = settings.value(QString::fromLatin1(kCropKey)).toList();
    // A list of any other length is ignored whole, since a partial rectangle would have no
    // meaning.
    if (crop.size() == 4)
        picture.crop = {crop[0].toInt(), crop[1].toInt(), crop[2].toInt(), crop[3].toInt()};
    return picture;
}

Sound soundOf(const QVariantMap& settings)
{
    Sound sound;
    // Falls back to the normal volume and not to 0, which would make a clip without the setting
    // silent.
    sound.volume = intOf(settings, kVolumeKey, kNormalVolume);
    sound.fadeIn = intOf(settings, kFadeInKey, 0);
    sound.fadeOut = intOf(settings, kFadeOutKey, 0);
    sound.pitch = settings.value(QString::fromLatin1(kPitchKey), 0.0).toDouble();
    return sound;
}

ResourceReference referenceOf(INLEResource* resource)
{
    ResourceReference reference;
    if (!resource)
        return reference;
    // A failed call may have left something in the field, so the kind is set back to 0.
    if (resource->GetKind(&reference.kind) != NLE_OK)
        reference.kind = 0;
    reference.name = resourceText(resource, &INLEResource::GetName);
    reference.path = resourceText(resource, &INLEResource::GetFilePath);
    reference.identifier = resourceText(resource, &INLEResource::GetIdentifier);
    return reference;
}

QVariantMap referenceSetting(const ResourceReference& reference)
{
    return {{QStringLiteral("kind"), reference.kind},
            {QStringLiteral("name"), reference.name},
            {QStringLiteral("path"), reference.path},
            {QStringLiteral("identifier"), reference.identifier}};
}

// Empty only when the clip has no motion setting at all. A stored map that lacks some entries
// still gives a reference, with 0 or empty texts in their place.
std::optional<ResourceReference> motionResourceOf(const QVariantMap& settings)
{
    const QVariant stored = settings.value(QString::fromLatin1(kMotionKey));
    if (!stored.isValid())
        return std::nullopt;
    const QVariantMap motion = stored.toMap();
    return ResourceReference{
        motion.value(QStringLiteral("kind")).toInt(), motion.value(QStringLiteral("name")).toString(),
        motion.value(QStringLiteral("path")).toString(), motion.value(QStringLiteral("identifier")).toString()};
}

std::vector<NLEMotionSegment> motionOf(const QVariantMap& settings)
{
    std::vector<NLEMotionSegment> segments;
    // Each step of this chain turns a missing or unsuitable value into an empty one, so a clip
    // without a motion gives no segments.
    const QVariantList stored =
        settings.value(QString::fromLatin1(kMotionKey)).toMap().value(QStringLiteral("segments")).toList();
    for (const QVariant& item : stored) {
        const QVariantMap map = item.toMap();
        NLEMotionSegment segment{};
        segment.startWidth = float(doubleOf(map, QStringLiteral("startWidth")));
        segment.startHeight = float(doubleOf(map, QStringLiteral("startHeight")));
        segment.startAngle = map.value(QStringLiteral("startAngle")).toInt();
        segment.endWidth = float(doubleOf(map, QStringLiteral("endWidth")));
        segment.endHeight = float(doubleOf(map, QStringLiteral("endHeight")));
        segment.endAngle = map.value(QStringLiteral("endAngle")).toInt();
        const QVariantList points = map.value(QStringLiteral("points")).toList();
        // Point i takes numbers 2i and 2i + 1 of the flat list. Eight numbers fill all four
        // points; five fill two, the odd one is dropped and the other points stay at zero.
        for (qsizetype i = 0; i < 4 && 2 * i + 1 < points.size(); ++i)
            segment.points[i] = {float(points[2 * i].toDouble()), float(points[2 * i + 1].toDouble())};
        segments.push_back(segment);
    }
    return segments;
}

// The counterpart of the loop in motionOf. Widening float to double is exact, so the sizes and
// points come back unchanged.
QVariantMap segmentSetting(const NLEMotionSegment& segment)
{
    QVariantList points;
    for (const NLEPointF& point : segment.points)
        points << double(point.x) << double(point.y);
    return {{QStringLiteral("startWidth"), double(segment.startWidth)},
            {QStringLiteral("startHeight"), double(segment.startHeight)},
            {QStringLiteral("startAngle"), segment.startAngle},
            {QStringLiteral("endWidth"), double(segment.endWidth)},
            {QStringLiteral("endHeight"), double(segment.endHeight)},
            {QStringLiteral("endAngle"), segment.endAngle},
            {QStringLiteral("points"), points}};
}

// The segments lie in the same map as the reference entries, where motionOf and motionResourceOf
// each pick out their part.
QVariantMap motionSetting(const ResourceReference& resource, const std::vector<NLEMotionSegment>& segments)
{
    QVariantList list;
    for (const NLEMotionSegment& segment : segments)
        list << segmentSetting(segment);
    QVariantMap setting = referenceSetting(resource);
    setting.insert(QStringLiteral("segments"), list);
    return setting;
}

TiltShift tiltShiftOf(const QVariantMap& settings)
{
    const QVariantMap stored = mapOf(settings, kTiltShiftKey);
    TiltShift tiltShift;
    tiltShift.enabled = stored.value(QStringLiteral("enabled")).toBool();
    // Missing centres come from a default TiltShift, while a missing distance or angle is 0.
    tiltShift.band = clampTiltShift({stored.value(QStringLiteral("centerX"), tiltShift.band.centerX).toInt(),
                                     stored.value(QStringLiteral("centerY"), tiltShift.band.centerY).toInt(),
                                     stored.value(QStringLiteral("distance"), 0).toInt(),
                                     stored.value(QStringLiteral("angle"), 0).toInt(), 0});
    return tiltShift;
}

NLEStaticMosaic staticMosaicOf(const QVariantMap& settings)
{
    const QVariantMap stored = mapOf(settings, kStaticMosaicKey);
    // Starts from the full default set, so a short list is completed. With three areas stored,
    // areas 0 to 2 are read and the rest stay as defaults; entries beyond the array are ignored.
    NLEStaticMosaic mosaic = defaultStaticMosaic();
    mosaic.enabled = stored.value(QStringLiteral("enabled")).toBool() ? 1 : 0;
    const QVariantList areas = stored.value(QStringLiteral("areas")).toList();
    for (qsizetype i = 0; i < std::min<qsizetype>(areas.size(), std::size(mosaic.areas)); ++i)
        mosaic.areas[i] = mosaicAreaOf(areas[i].toMap(), mosaic.areas[i]);
    return mosaic;
}

FaceOff faceOffOf(const QVariantMap& settings)
{
    const QVariantMap stored = mapOf(settings, kFaceOffKey);
    FaceOff faceOff;
    faceOff.style = clampFaceOffStyle(stored.value(QStringLiteral("style"), faceOff.style).toInt());
    faceOff.blockSize = clampMosaicBlock(stored.value(QStringLiteral("blockSize"), faceOff.blockSize).toInt());
    faceOff.imagePath = stored.value(QStringLiteral("imagePath")).toString();
    faceOff.imageIdentifier = stored.value(QStringLiteral("imageIdentifier")).toString();
    return faceOff;
}

QVariantMap faceOffSetting(const FaceOff& faceOff)
{
    QVariantMap setting{{QStringLiteral("style"), clampFaceOffStyle(faceOff.style)},
                        {QStringLiteral("blockSize"), clampMosaicBlock(faceOff.blockSize)},
                        {QStringLiteral("imagePath"), faceOff.imagePath}};
    // faceOffOf reads a missing entry as empty text, so leaving it out loses nothing.
    if (!faceOff.imageIdentifier.isEmpty())
        setting.insert(QStringLiteral("imageIdentifier"), faceOff.imageIdentifier);
    return setting;
}

// The position in the list is the parameter's index. An empty result means that the clip has no
// values of its own.
std::vector<double> effectValuesOf(const QVariantMap& settings)
{
    std::vector<double> values;
    for (const QVariant& value : settings.value(QString::fromLatin1(kEffectValuesKey)).toList())
        values.push_back(value.toDouble());
    return values;
}

int32_t clampColour(int32_t value)
{
    return std::clamp(value, kMinColour, kMaxColour);
}

int32_t clampHue(int32_t degrees)
{
    return std::clamp(degrees, kMinHue, kMaxHue);
}

int32_t clampVolume(int32_t volume)
{
    return std::clamp(volume, kMinVolume, kMaxVolume);
}

// There is no upper limit here, as the clip's length is not known to this function.
int32_t clampFade(int32_t milliseconds)
{
    return std::max(milliseconds, 0);
}

int32_t clampMosaicBlock(int32_t pixels)
{
    return std::clamp(pixels, kMinMosaicBlock, kMaxMosaicBlock);
}

// Relies on the styles being consecutive numbers from kFaceOffNone to kFaceOffPicture; a style
// added outside that span would be clamped away.
int32_t clampFaceOffStyle(int32_t style)
{
    return std::clamp(style, kFaceOffNone, kFaceOffPicture);
}

tagTiltShiftStruct clampTiltShift(const tagTiltShiftStruct& band)
{
    // The remainder of a negative number is negative in C++, hence the second step. With N angles,
    // -1 first gives -1, then N - 1, while N itself wraps to 0.
    const int32_t angle = ((band.angle % kTiltShiftAngles) + kTiltShiftAngles) % kTiltShiftAngles;
    return {std::clamp(band.centerX, 0, kMaxPercent), std::clamp(band.centerY, 0, kMaxPercent),
            std::clamp(band.distance, 0, kMaxPercent), angle, 0};
}

NLEMosaicArea clampMosaicArea(const NLEMosaicArea& area)
{
    // Any non-zero flag becomes 1, so areas that mean the same also compare the same.
    return {clampMosaicBlock(area.blockSize), area.inUse != 0 ? 1 : 0, fraction(area.centerX),
            fraction(area.centerY),           fraction(area.width),    fraction(area.height)};
}

// Empty for NaN and infinities, which lets the caller refuse them; finite values are moved to the
// nearest limit.
std::optional<double> clampPitch(double semitones)
{
    return std::isfinite(semitones) ? std::optional(std::clamp(semitones, kMinPitch, kMaxPitch)) : std::nullopt;
}

// As with the pitch, infinity is refused and not taken for the highest speed.
std::optional<double> clampSpeed(double factor)
{
    return std::isfinite(factor) ? std::optional(std::clamp(factor, kMinSpeed, kMaxSpeed)) : std::nullopt;
}

int32_t nearestQuarterTurn(int32_t degrees)
{
    // Halves round away from zero, so 44 gives 0 turns and 45 gives 1. 450 is 5 turns, which
    // leaves 1, or 90 degrees; -90 is -1 turn, which the next line makes 3, or 270 degrees.
    const auto turns = static_cast<int32_t>(std::lround(degrees / 90.0) % 4);
    return (turns + 4) % 4 * 90;
}

int32_t clampMirror(int32_t flags)
{
    // Keeps the two mirror bits and drops the others: 7 becomes 3 and 4 becomes 0.
    return flags & 3;
}

QVariantList cropSetting(const NLECropRect& crop)
{
    // Each edge is only kept from going below zero, so (-5, 0, 100, 50) becomes (0, 0, 100, 50).
    // The order of the edges and the size of the picture are not looked at.
    return {std::max(crop.left, 0), std::max(crop.top, 0), std::max(crop.right, 0), std::max(crop.bottom, 0)};
}

// The areas are unused but already have a size, a fifth of the picture each way around its centre,
// so one that is switched on shows at once.
NLEStaticMosaic defaultStaticMosaic()
{
    NLEStaticMosaic mosaic{};
    for (NLEMosaicArea& area : mosaic.areas)
        area = {kDefaultMosaicBlock, 0, 0.5, 0.5, 0.2, 0.2};
    return mosaic;
}

}  // namespace engine::ClipSettings
