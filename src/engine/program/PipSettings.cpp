// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/PipSettings.h"

#include "engine/program/ClipSettings.h"
#include "engine/program/EngineContext.h"
#include "engine/interfaces/ILibraryResource.h"
#include "engine/interfaces/INLEResource.h"

#include <algorithm>
#include <cmath>

namespace engine::PipSettings {
namespace {

// Angles beyond a thousand turns are damage, and would overflow sums of angles.
constexpr int32_t kMaxAngle = 360'000;
// Keeps the low 24 bits of a colour.
constexpr int32_t kPackedColorMask = 0xFFFFFF;

// The readers and toSetting share the segments, resource and image keys, so changing one makes
// settings already stored under the old key read as missing.
const QString kSegments = QStringLiteral("segments");
const QString kResource = QStringLiteral("resource");
const QString kPoints = QStringLiteral("points");
const QString kImage = QStringLiteral("image");

// Defaults of the records, as a clip starts: everything off; a border 3 points wide, opaque
// and white; a shadow 10 points away, opaque and black; the key black with tolerance 1.
constexpr NLEChromaKey kDefaultKey{0, 0, 0, 1};
constexpr NLEOverlayBorder kDefaultBorder{0, 3, 0, 100, kPackedColorMask, kPackedColorMask, 0};
constexpr NLEOverlayShadow kDefaultShadow{0, 10, 0, 100, 0, 0};

// Takes the fallback for a missing or non-numeric setting, for NaN and infinity, and for
// magnitudes from 1e30 up. That bound lies well inside the range of float, so the narrowing cast
// cannot overflow.
float number(const QVariant& setting, float fallback)
{
    bool ok = false;
    const double value = setting.toDouble(&ok);
    return ok && std::isfinite(value) && std::abs(value) < 1e30 ? static_cast<float>(value) : fallback;
}

float number(const QVariantMap& map, const QString& key, float fallback)
{
    return number(map.value(key), fallback);
}

// Reads 64 bits and clamps before narrowing, so a stored intensity of 5000000000 becomes 100
// instead of wrapping to some other number. The fallback is returned as given, without clamping.
int32_t integer(const QVariantMap& map, const QString& key, int32_t fallback, int32_t low, int32_t high)
{
    bool ok = false;
    const qlonglong value = map.value(key).toLongLong(&ok);
    return ok ? static_cast<int32_t>(std::clamp<qlonglong>(value, low, high)) : fallback;
}

// The records carry flags as 0 or 1 while the settings hold booleans; a missing key reads as off.
int32_t flag(const QVariantMap& map, const QString& key)
{
    return map.value(key).toBool() ? 1 : 0;
}

int32_t percent(int32_t value)
{
    return std::clamp(value, 0, 100);
}

int32_t distance(int32_t value)
{
    return std::clamp(value, 0, kMaxDistance);
}

// Masks instead of clamping, so a negative packed value keeps its low three bytes: -1 becomes
// 0xFFFFFF, where a clamp to 0 would turn it black.
int32_t color(int32_t value)
{
    return value & kPackedColorMask;
}

// A missing setting, one that is not a map and an empty map all mean that there is no reference.
// In a map with any entry, missing texts become empty strings and a negative kind becomes 0.
std::optional<ClipSettings::ResourceReference> readReference(const QVariant& setting)
{
    const QVariantMap map = setting.toMap();
    if (map.isEmpty())
        return std::nullopt;
    return ClipSettings::ResourceReference{
        integer(map, QStringLiteral("kind"), 0, 0, INT32_MAX), map.value(QStringLiteral("name")).toString(),
        map.value(QStringLiteral("path")).toString(), map.value(QStringLiteral("identifier")).toString()};
}

std::optional<NLEMotionSegment> readSegment(const QVariant& setting)
{
    const QVariantMap map = setting.toMap();
    const QVariantList points = map.value(kPoints).toList();
    // Four points are stored flat as x, y pairs, so eight numbers are needed. Any other count
    // drops the whole segment, whereas a single unreadable coordinate below only becomes 0.5.
    if (points.size() != 8)
        return std::nullopt;
    NLEMotionSegment segment{};
    for (qsizetype i = 0; i < 4; ++i)
        segment.points[i] = {number(points[2 * i], 0.5f), number(points[2 * i + 1], 0.5f)};
    // number() has already removed NaN, so the maximum only has to lift negative sizes to zero.
    // The results pass the checks of isValidSegment.
    segment.startWidth = std::max(0.0f, number(map, QStringLiteral("startWidth"), kDefaultSize.width));
    segment.startHeight = std::max(0.0f, number(map, QStringLiteral("startHeight"), kDefaultSize.height));
    segment.startAngle = integer(map, QStringLiteral("startAngle"), 0, -kMaxAngle, kMaxAngle);
    segment.endWidth = std::max(0.0f, number(map, QStringLiteral("endWidth"), kDefaultSize.width));
    segment.endHeight = std::max(0.0f, number(map, QStringLiteral("endHeight"), kDefaultSize.height));
    segment.endAngle = integer(map, QStringLiteral("endAngle"), 0, -kMaxAngle, kMaxAngle);
    return segment;
}

}  // namespace

// With all four control points equal, the Bezier curve stays at `center` for every t because its
// weights add up to one. Equal start and end values do the same for size and angle.
std::vector<NLEMotionSegment> stillMotion(NLEPointF center, NLESizeF size, int32_t angle)
{
    NLEMotionSegment segment{};
    segment.startWidth = segment.endWidth = size.width;
    segment.startHeight = segment.endHeight = size.height;
    segment.startAngle = segment.endAngle = angle;
    for (NLEPointF& point : segment.points)
        point = center;
    return {segment};
}

// Angles must also lie within kMaxAngle either way. The finiteness tests come before std::min,
// because comparisons with NaN are false and could hide a bad size.
bool isValidSegment(const NLEMotionSegment& segment)
{
    bool valid = std::isfinite(segment.startWidth) && std::isfinite(segment.startHeight)
                 && std::isfinite(segment.endWidth) && std::isfinite(segment.endHeight)
                 && std::min({segment.startWidth, segment.startHeight, segment.endWidth, segment.endHeight}) >= 0.0f
                 && std::abs(segment.startAngle) <= kMaxAngle && std::abs(segment.endAngle) <= kMaxAngle;
    for (const NLEPointF& point : segment.points)
        valid = valid && std::isfinite(point.x) && std::isfinite(point.y);
    return valid;
}

Motion readMotion(const QVariant& setting)
{
    const QVariantMap map = setting.toMap();
    Motion motion;
    // Unreadable segments are skipped and the others keep their order, so three stored segments
    // with a damaged middle one give a motion of two.
    for (const QVariant& item : map.value(kSegments).toList()) {
        if (const std::optional<NLEMotionSegment> segment = readSegment(item))
            motion.segments.push_back(*segment);
    }
    // This keeps `segments` from ever being empty. The stored resource is dropped too, since the
    // still default did not come from it.
    if (motion.segments.empty())
        return Motion{stillMotion(kDefaultCenter, kDefaultSize, 0), std::nullopt};
    motion.resource = readReference(map.value(kResource));
    return motion;
}

// The resource reference decides whether there is a mask at all: without one, the picture and
// placement are ignored. Otherwise damaged numbers take their defaults and negative sizes become
// zero, while the centre may lie outside 0..1.
std::optional<Mask> readMask(const QVariant& setting)
{
    const QVariantMap map = setting.toMap();
    const std::optional<ClipSettings::ResourceReference> resource = readReference(map.value(kResource));
    if (!resource)
        return std::nullopt;
    Mask mask{*resource, map.value(kImage).toString(), {}};
    mask.placement.centerX = number(map, QStringLiteral("centerX"), 0.5f);
    mask.placement.centerY = number(map, QStringLiteral("centerY"), 0.5f);
    mask.placement.width = std::max(0.0f, number(map, QStringLiteral("width"), 1.0f));
    mask.placement.height = std::max(0.0f, number(map, QStringLiteral("height"), 1.0f));
    return mask;
}

std::optional<QVariantMap> withLibraryPicture(const QVariant& setting, const EngineContext& context)
{
    const std::optional<Mask> mask = readMask(setting);
    if (!mask)
        return std::nullopt;
    const ClipSettings::ResourceReference& item = mask->resource;
    const auto library = context.resolve(item.kind, item.name, item.path, item.identifier).as<ILibraryResource>();
    const std::shared_ptr<const ResourceDescriptor> descriptor = library ? library->GetDescriptor() : nullptr;
    // An empty library picture never replaces the stored one. Equal pictures also return nullopt,
    // so the caller makes no edit when nothing would change.
    if (!descriptor || descriptor->mask.image.isEmpty() || mask->image == descriptor->mask.image)
        return std::nullopt;
    // Starts from the stored map, not from the parsed mask, so that the other entries, including
    // keys readMask does not know, stay as they were.
    QVariantMap map = setting.toMap();
    map.insert(kImage, descriptor->mask.image);
    return map;
}

NLEChromaKey readChromaKey(const QVariant& setting)
{
    const QVariantMap map = setting.toMap();
    // The values are positional and must follow the field order of NLEChromaKey; the second field
    // is not stored and is set to 0. The colour passes integer() with the full 32-bit range so
    // that color() does the limiting.
    return {flag(map, QStringLiteral("enabled")), 0,
            color(integer(map, QStringLiteral("color"), kDefaultKey.color, INT32_MIN, INT32_MAX)),
            integer(map, QStringLiteral("intensity"), kDefaultKey.intensity, 0, 100)};
}

NLEOverlayBorder readBorder(const QVariant& setting)
{
    const QVariantMap map = setting.toMap();
    // Positional as well: the third and last fields have no setting and read as 0. A missing
    // distance gives 3, a stored 250 gives kMaxDistance, and both colours default to white.
    return {flag(map, QStringLiteral("enabled")),
            integer(map, QStringLiteral("distance"), kDefaultBorder.distance, 0, kMaxDistance),
            0,
            integer(map, QStringLiteral("opacity"), kDefaultBorder.opacity, 0, 100),
            color(integer(map, QStringLiteral("startColor"), kDefaultBorder.startColor, INT32_MIN, INT32_MAX)),
            color(integer(map, QStringLiteral("endColor"), kDefaultBorder.endColor, INT32_MIN, INT32_MAX)),
            0};
}

NLEOverlayShadow readShadow(const QVariant& setting)
{
    const QVariantMap map = setting.toMap();
    // The same scheme with a single colour, which defaults to black; the third and last fields are
    // not stored.
    return {flag(map, QStringLiteral("enabled")),
            integer(map, QStringLiteral("distance"), kDefaultShadow.distance, 0, kMaxDistance),
            0,
            integer(map, QStringLiteral("opacity"), kDefaultShadow.opacity, 0, 100),
            color(integer(map, QStringLiteral("color"), kDefaultShadow.color, INT32_MIN, INT32_MAX)),
            0};
}

QVariantMap toSetting(const Motion& motion)
{
    QVariantList segments;
    for (const NLEMotionSegment& segment : motion.segments)
        segments << ClipSettings::segmentSetting(segment);
    QVariantMap setting{{kSegments, segments}};
    // The key is left out when there is no resource, and readReference turns the missing key back
    // into nullopt.
    if (motion.resource)
        setting.insert(kResource, ClipSettings::referenceSetting(*motion.resource));
    return setting;
}

QVariantMap toSetting(const Mask& mask)
{
    // The casts store floats as doubles, the type number() reads back. With 0.0f as first
    // argument, std::max turns a NaN size into 0 as well as a negative one.
    return {{kResource, ClipSettings::referenceSetting(mask.resource)},
            {kImage, mask.image},
            {QStringLiteral("centerX"), static_cast<double>(mask.placement.centerX)},
            {QStringLiteral("centerY"), static_cast<double>(mask.placement.centerY)},
            {QStringLiteral("width"), static_cast<double>(std::max(0.0f, mask.placement.width))},
            {QStringLiteral("height"), static_cast<double>(std::max(0.0f, mask.placement.height))}};
}

QVariantMap toSetting(const NLEChromaKey& key)
{
    // Any non-zero flag is stored as true and so reads back as 1. The limits match those of
    // readChromaKey, so a stored record reads back with the same colour and intensity.
    return {{QStringLiteral("enabled"), key.enabled != 0},
            {QStringLiteral("color"), color(key.color)},
            {QStringLiteral("intensity"), percent(key.intensity)}};
}

QVariantMap toSetting(const NLEOverlayBorder& border)
{
    // Fields that readBorder sets to 0 are not written, so values a caller put there do not
    // survive a round trip.
    return {{QStringLiteral("enabled"), border.enabled != 0},
            {QStringLiteral("distance"), distance(border.distance)},
            {QStringLiteral("opacity"), percent(border.opacity)},
            {QStringLiteral("startColor"), color(border.startColor)},
            {QStringLiteral("endColor"), color(border.endColor)}};
}

QVariantMap toSetting(const NLEOverlayShadow& shadow)
{
    return {{QStringLiteral("enabled"), shadow.enabled != 0},
            {QStringLiteral("distance"), distance(shadow.distance)},
            {QStringLiteral("opacity"), percent(shadow.opacity)},
            {QStringLiteral("color"), color(shadow.color)}};
}

}  // namespace engine::PipSettings
