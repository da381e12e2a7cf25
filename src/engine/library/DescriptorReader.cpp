// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/DescriptorReader.h"

#include "engine/interfaces/IEffectResource.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/com/PackedColor.h"
#include "engine/com/WideString.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Reads a library item's JSON descriptor into a ResourceDescriptor, or explains why it cannot. A
// reader serves one file: the fields common to all kinds are checked first, then the object named
// after the kind goes to the method for that kind. Single values pass through small typed getters
// that check presence, type and range and answer nullopt after recording a message. Callers chain
// these getters so that the first refusal skips the rest, and testing the last link covers the
// whole chain. The first message recorded is the one the caller gets, and a descriptor is handed
// out only when every step succeeded.
constexpr qint64 kMaxDescriptorBytes = qint64{256} * 1024;
constexpr int kMaxNameLength = 31;  // the engine's name fields hold 32 wide characters
constexpr int kMaxEffectParameters = 12;
// Durations are in milliseconds. These are the lengths an item gets from its kind; only a caption
// replaces its own while it is read.
constexpr int64_t kTransitionLength = 4000;
constexpr int64_t kItemLength = 5000;
// Stands for "no upper limit" where a number only has a lower bound.
constexpr double kLargest = std::numeric_limits<double>::max();

// The one table of known kinds, built on first use. A key serves twice: as the value of "kind" and
// as the name of the object that holds the details of that kind.
const QHash<QString, int32_t>& kindNames()
{
    static const QHash<QString, int32_t> names = {
        {QStringLiteral("transition"), NLE_RESOURCE_TRANSITION},
        {QStringLiteral("caption"), NLE_RESOURCE_TITLE},
        {QStringLiteral("effect"), NLE_RESOURCE_EFFECT},
        {QStringLiteral("motion"), NLE_RESOURCE_MOTION},
        {QStringLiteral("mask"), NLE_RESOURCE_MASK},
    };
    return names;
}

// Copies `text` into a fixed name field; false when it is too long.
bool copyName(const QString& text, wchar_t (&field)[32])
{
    // The length is tested first, so a longer name is refused instead of being cut; 31 characters
    // leave room for the terminator.
    return text.size() <= kMaxNameLength && getWCharString(text, field, 32);
}

}  // namespace

// Reads one descriptor file. `error` may be null; otherwise it is emptied on success and holds the
// first failure's message when the result is nullopt.
std::optional<ResourceDescriptor> DescriptorReader::read(const QString& file, QString* error)
{
    DescriptorReader reader(file);
    QFile input(file);
    // Stays empty until the whole file has been accepted, so the half-filled descriptor of a
    // failed read never reaches the caller.
    std::optional<ResourceDescriptor> result;
    if (!input.open(QIODevice::ReadOnly)) {
        // The messages have no subject ("cannot be read", "has no ..."), so a caller can put the
        // file's name in front of them.
        reader.fail(QStringLiteral("cannot be read: %1").arg(input.errorString()));
    } else if (input.size() > kMaxDescriptorBytes) {
        // The size is looked at before readAll, so an oversized file is refused without being
        // loaded into memory.
        reader.fail(QStringLiteral("is larger than %1 bytes").arg(kMaxDescriptorBytes));
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &parseError);
        // Broken JSON gives a null document, so this single test refuses both a syntax error and a
        // root that is an array.
        if (!document.isObject())
            reader.fail(QStringLiteral("is not a JSON object (%1)").arg(parseError.errorString()));
        else if (reader.readCommon(document.object()))
            result = reader._descriptor;
    }
    if (error)
        *error = result ? QString() : reader._error;
    return result;
}

// The folder is kept in canonical form, with links and ".." resolved, because file() compares
// canonical paths against it as a prefix.
DescriptorReader::DescriptorReader(const QString& file) : _folder(QFileInfo(file).canonicalPath())
{
    _descriptor.folder = _folder;
    // The descriptor itself is the main file until a wipe, a mask or an intro replaces it with its
    // own image or media.
    _descriptor.mainFile = QFileInfo(file).canonicalFilePath();
}

// Checks the fields every kind shares, stores them and passes the details on. Nothing is stored
// before all the shared fields except the thumbnail have been accepted.
bool DescriptorReader::readCommon(const QJsonObject& root)
{
    const auto format = number(root, QStringLiteral("format"), 1, kLargest);
    if (!format)
        return false;
    // The match must be exact: older, newer and fractional formats are all refused, before any
    // other field is looked at.
    if (*format != kFormat)
        return fail(QStringLiteral("has format %1; this editor reads format %2").arg(*format).arg(kFormat));
    // Each link runs only when the one before it gave a value, so `order` is set only if all five
    // are good. Kind, id and name must be present and not blank; a missing category becomes an
    // empty text and a missing order becomes 0.
    const auto kindName = text(root, QStringLiteral("kind"));
    const auto identifier = kindName ? text(root, QStringLiteral("id")) : std::nullopt;
    const auto name = identifier ? text(root, QStringLiteral("name")) : std::nullopt;
    const auto category = name ? text(root, QStringLiteral("category"), false) : std::nullopt;
    const auto order = category ? number(root, QStringLiteral("order"), -1e6, 1e6, 0) : std::nullopt;
    if (!order)
        return false;
    if (!kindNames().contains(*kindName))
        return fail(QStringLiteral("has an unknown kind \"%1\"").arg(*kindName));
    if (name->size() > kMaxNameLength)
        return fail(QStringLiteral("has a name longer than %1 characters").arg(kMaxNameLength));
    // The lookup cannot miss here, since an unknown kind has already been refused above.
    _descriptor.kind = kindNames().value(*kindName);
    _descriptor.identifier = *identifier;
    _descriptor.name = *name;
    _descriptor.category = *category;
    // A fraction is cut off towards zero (2.7 becomes 2); the range of a million either way fits
    // an int32_t.
    _descriptor.order = static_cast<int32_t>(*order);
    _descriptor.duration = _descriptor.kind == NLE_RESOURCE_TRANSITION ? kTransitionLength : kItemLength;
    // A thumbnail may be left out, but one that is named has to exist, otherwise the whole
    // descriptor is refused.
    if (root.contains(QStringLiteral("thumbnail"))) {
        const auto thumbnail = file(root, QStringLiteral("thumbnail"));
        if (!thumbnail)
            return false;
        _descriptor.thumbnail = *thumbnail;
    }

    // A descriptor with "kind": "mask" keeps its details under "mask". toObject gives an empty
    // object for a missing key or another type, so these cases and a literal {} are refused alike.
    const QJsonObject details = root.value(*kindName).toObject();
    if (details.isEmpty())
        return fail(QStringLiteral("has no \"%1\" object").arg(*kindName));
    // The default case is the caption, the one kind of kindNames() without a case of its own. A
    // kind added to that table needs a case here too, or it would be read as a caption.
    switch (_descriptor.kind) {
    case NLE_RESOURCE_TRANSITION: return readTransition(details);
    case NLE_RESOURCE_EFFECT: return readEffect(details);
    case NLE_RESOURCE_MOTION: return readMotion(details, _descriptor.motion);
    case NLE_RESOURCE_MASK: return readMask(details);
    default: return readCaption(details);
    }
}

// Reads a dissolve or a wipe. Softness (0 to 1) and invert are optional, are checked for both
// types and default to 0 and false.
bool DescriptorReader::readTransition(const QJsonObject& object)
{
    TransitionRender& transition = _descriptor.transition;
    const auto type = text(object, QStringLiteral("type"));
    const auto softness = type ? number(object, QStringLiteral("softness"), 0, 1, 0) : std::nullopt;
    const auto invert = softness ? flag(object, QStringLiteral("invert"), false) : std::nullopt;
    if (!invert)
        return false;
    transition.softness = *softness;
    transition.invert = *invert;
    // A dissolve needs no image, so it ends here; a "luma" entry beside it is not looked at.
    if (*type == u"dissolve") {
        transition.type = TransitionRender::Type::Dissolve;
        return true;
    }
    if (*type != u"wipe")
        return fail(QStringLiteral("has an unknown transition type \"%1\"").arg(*type));
    const auto luma = file(object, QStringLiteral("luma"));
    if (!luma)
        return false;
    transition.type = TransitionRender::Type::Wipe;
    transition.luma = *luma;
    // The luma image becomes the item's main file in place of the descriptor.
    _descriptor.mainFile = *luma;
    return true;
}

// Reads the filter's name, the properties that are fixed and the parameters that can be changed.
// Only the filter is required: a missing "properties" or "parameters" reads as empty, and its loop
// does nothing.
bool DescriptorReader::readEffect(const QJsonObject& object)
{
    EffectRender& effect = _descriptor.effect;
    const auto filter = text(object, QStringLiteral("filter"));
    if (!filter)
        return false;
    effect.filter = *filter;
    const QJsonObject fixed = object.value(QStringLiteral("properties")).toObject();
    for (auto it = fixed.begin(); it != fixed.end(); ++it) {
        // Fixed values must be written as JSON text, even when they are numbers: "0.5" is accepted
        // and a bare 0.5 is refused.
        if (!it.value().isString())
            return fail(QStringLiteral("has a fixed property \"%1\" that is not text").arg(it.key()));
        effect.properties.emplace_back(it.key(), it.value().toString());
    }
    const QJsonArray parameters = object.value(QStringLiteral("parameters")).toArray();
    // Exactly twelve parameters are still accepted; the count is checked before any of them is
    // read.
    if (parameters.size() > kMaxEffectParameters)
        return fail(QStringLiteral("has more than %1 parameters").arg(kMaxEffectParameters));
    for (const auto& parameter : parameters) {
        if (!readEffectParameter(parameter.toObject()))
            return false;
    }
    return true;
}

// Reads one parameter with its range, its starting value and the filter properties it drives, and
// appends it to the effect only when all of it is good.
bool DescriptorReader::readEffectParameter(const QJsonObject& object)
{
    static const QHash<QString, int32_t> kinds = {
        {QStringLiteral("integer"), NLE_EFFECT_PARAM_INTEGER},
        {QStringLiteral("switch"), NLE_EFFECT_PARAM_SWITCH},
        {QStringLiteral("fraction"), NLE_EFFECT_PARAM_FRACTION},
    };
    EffectParameter parameter;
    const auto name = text(object, QStringLiteral("name"));
    const auto kind = name ? text(object, QStringLiteral("kind")) : std::nullopt;
    // Each number sets the bounds of the next, so minimum <= value <= maximum holds for every
    // stored parameter. With minimum 0 and maximum 100, a value of 150 is refused, and so is a
    // maximum of -1. Equal bounds are accepted.
    const auto minimum = kind ? number(object, QStringLiteral("minimum"), -1e9, 1e9) : std::nullopt;
    const auto maximum = minimum ? number(object, QStringLiteral("maximum"), *minimum, 1e9) : std::nullopt;
    const auto value = maximum ? number(object, QStringLiteral("value"), *minimum, *maximum) : std::nullopt;
    if (!value)
        return false;
    if (name->size() > kMaxNameLength)
        return fail(QStringLiteral("has a parameter name longer than %1 characters").arg(kMaxNameLength));
    if (!kinds.contains(*kind))
        return fail(QStringLiteral("has a parameter of unknown kind \"%1\"").arg(*kind));
    parameter.name = *name;
    parameter.kind = kinds.value(*kind);
    parameter.minimum = *minimum;
    parameter.value = *value;
    parameter.maximum = *maximum;
    const QJsonArray targets = object.value(QStringLiteral("targets")).toArray();
    // A parameter without a target would change nothing, so at least one is required; a "targets"
    // that is not an array reads as empty and ends here too.
    if (targets.isEmpty())
        return fail(QStringLiteral("has a parameter \"%1\" that drives no property").arg(*name));
    for (const auto& entry : targets) {
        const QJsonObject targetObject = entry.toObject();
        const auto property = text(targetObject, QStringLiteral("property"));
        const auto integer = property ? flag(targetObject, QStringLiteral("integer"), false) : std::nullopt;
        if (!integer)
            return false;
        // A target starts unmapped, with both end values 0; they are filled in only when the entry
        // has a "map".
        EffectTarget target{*property, false, 0, 0, *integer};
        if (targetObject.contains(QStringLiteral("map"))) {
            const QJsonArray map = targetObject.value(QStringLiteral("map")).toArray();
            // The two entries belong to the parameter's minimum and maximum, in this order. They
            // need not rise, so [1, 0] is accepted as well as [0, 1].
            if (map.size() != 2 || !map.at(0).isDouble() || !map.at(1).isDouble())
                return fail(QStringLiteral("has a map of \"%1\" that is not two numbers").arg(*property));
            target.mapped = true;
            target.atMinimum = map.at(0).toDouble();
            target.atMaximum = map.at(1).toDouble();
        }
        parameter.targets.push_back(target);
    }
    _descriptor.effect.parameters.push_back(parameter);
    return true;
}

// Serves both a library motion and the motion inside a caption's title, which is why the place for
// the result is passed in. `motion` is written only after every key point has been read.
bool DescriptorReader::readMotion(const QJsonObject& object, MotionRender& motion)
{
    const QJsonArray keyPoints = object.value(QStringLiteral("keypoints")).toArray();
    // A segment runs between two key points, so a single point cannot make a motion.
    if (keyPoints.size() < 2)
        return fail(QStringLiteral("has a motion with fewer than two key points"));
    std::vector<MotionPath::KeyPoint> points;
    for (const auto& keyPoint : keyPoints) {
        if (!readKeyPoint(keyPoint.toObject(), points))
            return false;
    }
    motion.segments = MotionPath::segmentsThrough(points);
    return true;
}

// Reads one key point and appends it. Only x and y are required; without the other fields the
// point has the full size of the frame (1 by 1) and no turn.
bool DescriptorReader::readKeyPoint(const QJsonObject& object, std::vector<MotionPath::KeyPoint>& points)
{
    // Centres may lie off the frame (a title sliding in); sizes are fractions of the frame.
    const auto x = number(object, QStringLiteral("x"), -2, 3);
    const auto y = x ? number(object, QStringLiteral("y"), -2, 3) : std::nullopt;
    const auto width = y ? number(object, QStringLiteral("width"), 0, 4, 1) : std::nullopt;
    const auto height = width ? number(object, QStringLiteral("height"), 0, 4, 1) : std::nullopt;
    const auto angle = height ? number(object, QStringLiteral("angle"), -3600, 3600, 0) : std::nullopt;
    if (!angle)
        return false;
    MotionPath::KeyPoint keyPoint;
    keyPoint.center = {static_cast<float>(*x), static_cast<float>(*y)};
    keyPoint.size = {static_cast<float>(*width), static_cast<float>(*height)};
    // Angles are kept as whole numbers, so 45.9 becomes 45.
    keyPoint.angle = static_cast<int32_t>(*angle);
    // Without "controls" the key point keeps none. Once the key is there it has to hold exactly
    // two points, since a malformed entry is refused rather than ignored.
    if (object.contains(QStringLiteral("controls"))) {
        const QJsonArray controls = object.value(QStringLiteral("controls")).toArray();
        const auto first = controls.size() == 2 ? point(controls.at(0), QStringLiteral("control point")) : std::nullopt;
        const auto second = first ? point(controls.at(1), QStringLiteral("control point")) : std::nullopt;
        // When a control point itself is bad, point() has already recorded its message and that
        // one is kept; the message here shows when the number of points is wrong.
        if (!second)
            return fail(QStringLiteral("has key point controls that are not two points"));
        keyPoint.controls = std::make_pair(*first, *second);
    }
    points.push_back(keyPoint);
    return true;
}

// Reads the mask's image and its default placement in fractions of the picture. Only the image is
// required: the defaults, centre 0.5 by 0.5 and size 1 by 1, cover the whole picture.
bool DescriptorReader::readMask(const QJsonObject& object)
{
    const auto image = file(object, QStringLiteral("image"));
    const auto x = image ? number(object, QStringLiteral("x"), 0, 1, 0.5) : std::nullopt;
    const auto y = x ? number(object, QStringLiteral("y"), 0, 1, 0.5) : std::nullopt;
    const auto width = y ? number(object, QStringLiteral("width"), 0, 1, 1) : std::nullopt;
    const auto height = width ? number(object, QStringLiteral("height"), 0, 1, 1) : std::nullopt;
    if (!height)
        return false;
    MaskRender& mask = _descriptor.mask;
    mask.image = *image;
    mask.placement.centerX = static_cast<float>(*x);
    mask.placement.centerY = static_cast<float>(*y);
    mask.placement.width = static_cast<float>(*width);
    mask.placement.height = static_cast<float>(*height);
    // As with a wipe, the image takes the descriptor's place as the main file.
    _descriptor.mainFile = *image;
    return true;
}

// Reads a caption: its subtype, what a user may change, its length, the background of an intro and
// at least one title.
bool DescriptorReader::readCaption(const QJsonObject& object)
{
    static const QHash<QString, int32_t> subtypes = {
        {QStringLiteral("title"), CAPTION_TITLE},
        {QStringLiteral("animation"), CAPTION_TEXT_ANIMATION},
        {QStringLiteral("style"), CAPTION_STYLE},
        {QStringLiteral("intro-16:9"), CAPTION_INTRO_WIDE},
        {QStringLiteral("intro-4:3"), CAPTION_INTRO_STANDARD},
    };
    CaptionRender& caption = _descriptor.caption;
    const auto subtype = text(object, QStringLiteral("subtype"));
    const auto canMove = subtype ? flag(object, QStringLiteral("canMoveText"), true) : std::nullopt;
    const auto canColor = canMove ? flag(object, QStringLiteral("canChangeColors"), true) : std::nullopt;
    // The length is given in seconds, from 0.04 (40 ms) to an hour, and is 5 seconds when left
    // out.
    const auto seconds = canColor ? number(object, QStringLiteral("duration"), 0.04, 3600, 5) : std::nullopt;
    if (!seconds)
        return false;
    if (!subtypes.contains(*subtype))
        return fail(QStringLiteral("has an unknown caption subtype \"%1\"").arg(*subtype));
    caption.subtype = subtypes.value(*subtype);
    caption.canMoveText = *canMove;
    caption.canChangeColors = *canColor;
    // Seconds become milliseconds by rounding, so a product that lands just below a whole number
    // is not cut down by one; 2.5 gives 2500.
    _descriptor.duration = std::llround(*seconds * 1000);
    // Only the two intro subtypes need a background file, which then becomes the main file. For
    // other subtypes a "background" entry is not read.
    if (caption.subtype == CAPTION_INTRO_WIDE || caption.subtype == CAPTION_INTRO_STANDARD) {
        const auto background = file(object, QStringLiteral("background"));
        if (!background)
            return false;
        caption.background = *background;
        _descriptor.mainFile = *background;
    }
    const QJsonArray titles = object.value(QStringLiteral("titles")).toArray();
    if (titles.isEmpty())
        return fail(QStringLiteral("has a caption without titles"));
    for (const auto& title : titles) {
        if (!readTitle(title.toObject()))
            return false;
    }
    return true;
}

// Reads one title and appends it as the last step, so a title that fails anywhere leaves the list
// as it was.
bool DescriptorReader::readTitle(const QJsonObject& object)
{
    static const QHash<QString, int32_t> alignments = {
        {QStringLiteral("left"), 0}, {QStringLiteral("center"), 1}, {QStringLiteral("right"), 2}};
    CaptionTitleData title;
    // Without a "font" object this is empty, and every lookup in it falls back: DejaVu Sans, size
    // 36, neither bold nor italic.
    const QJsonObject font = object.value(QStringLiteral("font")).toObject();
    // The local variable hides the method of the same name, hence this->text in the calls below.
    // The title's text may be missing or empty.
    const auto text = this->text(object, QStringLiteral("text"), false);
    const auto alignment =
        text ? this->text(object, QStringLiteral("alignment"), false, QStringLiteral("center")) : std::nullopt;
    const auto x = alignment ? number(object, QStringLiteral("x"), 0, 100, 50) : std::nullopt;
    const auto y = x ? number(object, QStringLiteral("y"), 0, 100, 50) : std::nullopt;
    const auto family =
        y ? this->text(font, QStringLiteral("family"), false, QStringLiteral("DejaVu Sans")) : std::nullopt;
    const auto size = family ? number(font, QStringLiteral("size"), 1, 500, 36) : std::nullopt;
    const auto bold = size ? flag(font, QStringLiteral("bold"), false) : std::nullopt;
    const auto italic = bold ? flag(font, QStringLiteral("italic"), false) : std::nullopt;
    if (!italic)
        return false;
    if (!alignments.contains(*alignment))
        return fail(QStringLiteral("has an unknown alignment \"%1\"").arg(*alignment));
    // copyName writes the name straight into the title's fixed field; a family that does not fit
    // refuses the descriptor.
    if (!copyName(*family, title.font.name))
        return fail(QStringLiteral("has a font family name longer than %1 characters").arg(kMaxNameLength));
    title.text = *text;
    title.alignment = alignments.value(*alignment);
    title.x = static_cast<int32_t>(*x);
    title.y = static_cast<int32_t>(*y);
    title.font.size = static_cast<int32_t>(*size);
    title.font.bold = *bold;
    title.font.italic = *italic;

    // Colours: the face always shows; border and shadow only when given. The further
    // parameters are the title renderer's defaults (opacity 255, offsets, blur).
    const QJsonValue faceValue = object.value(QStringLiteral("face"));
    // Only a missing face becomes white. A face that is present but malformed, null included, is
    // refused.
    const auto face = colors(faceValue.isUndefined() ? QJsonValue(QStringLiteral("#ffffff")) : faceValue,
                             QStringLiteral("face colour"));
    if (!face)
        return false;
    title.face = {1, face->first, face->second, {0, 255, 0}};
    // These values stand when the descriptor gives no shadow or border: the leading 0 leaves each
    // switched off, while the other fields already hold usable defaults.
    title.shadow = {0, 0x505050, {255, 3, 3, 3}};
    title.border = {0, 3, 0xFFFFFF, 0xFFFFFF, {0, 255, 0}};
    if (object.contains(QStringLiteral("border"))) {
        const QJsonObject border = object.value(QStringLiteral("border")).toObject();
        const auto width = number(border, QStringLiteral("width"), 1, 50, 3);
        // The width may be left out (3), the colour may not: a "border" object without a valid
        // "color" refuses the title.
        const auto pair =
            width ? colors(border.value(QStringLiteral("color")), QStringLiteral("border colour")) : std::nullopt;
        if (!pair)
            return false;
        title.border = {1, static_cast<int32_t>(*width), pair->first, pair->second, {0, 255, 0}};
    }
    if (object.contains(QStringLiteral("shadow"))) {
        const QJsonObject shadow = object.value(QStringLiteral("shadow")).toObject();
        const auto shadowColor = colors(shadow.value(QStringLiteral("color")), QStringLiteral("shadow colour"));
        const auto distance = shadowColor ? number(shadow, QStringLiteral("distance"), 0, 50, 3) : std::nullopt;
        if (!distance)
            return false;
        const auto offset = static_cast<int32_t>(*distance);
        // One distance sets both offsets, so a distance of 5 gives 5 and 5. Of two colours only
        // the first is used, as a shadow has a single colour field.
        title.shadow = {1, shadowColor->first, {255, offset, offset, 3}};
    }
    // A title without "motion" keeps the one its data starts with; a given motion follows the same
    // rules as a library motion.
    if (object.contains(QStringLiteral("motion"))
        && !readMotion(object.value(QStringLiteral("motion")).toObject(), title.motion))
        return false;
    _descriptor.caption.titles.push_back(title);
    return true;
}

// Fetches a text. The fallback applies only when the key is missing and not required; a null or a
// number is refused in either case. A required text must hold more than white space, but it is
// returned untrimmed.
std::optional<QString> DescriptorReader::text(const QJsonObject& object, const QString& key, bool required,
                                              const QString& fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() && !required)
        return fallback;
    if (!value.isString() || (required && value.toString().trimmed().isEmpty())) {
        fail(QStringLiteral("has no text \"%1\"").arg(key));
        return std::nullopt;
    }
    return value.toString();
}

// Fetches a number within the bounds, both included. Without a fallback the key is required; the
// fallback itself is not checked against the bounds, so callers must pass one that lies inside
// them.
std::optional<double> DescriptorReader::number(const QJsonObject& object, const QString& key, double minimum,
                                               double maximum, std::optional<double> fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() && fallback)
        return fallback;
    const double number = value.toDouble(std::nan(""));
    // Written as a negated "in range" test because every comparison with NaN is false: a NaN fails
    // here, where "below or above" would let it through.
    if (!value.isDouble() || !(number >= minimum && number <= maximum)) {
        fail(QStringLiteral("has no number \"%1\" between %2 and %3").arg(key).arg(minimum).arg(maximum));
        return std::nullopt;
    }
    return number;
}

// Fetches a switch that may be left out. Only JSON true and false count, so 1 or "true" is
// refused.
std::optional<bool> DescriptorReader::flag(const QJsonObject& object, const QString& key, bool fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isBool()) {
        fail(QStringLiteral("has a \"%1\" that is neither true nor false").arg(key));
        return std::nullopt;
    }
    return value.toBool();
}

std::optional<std::pair<uint32_t, uint32_t>> DescriptorReader::colors(const QJsonValue& value, const QString& what)
{
    // One colour, or a gradient of two.
    const QJsonArray list = value.isArray() ? value.toArray() : QJsonArray{value};
    std::vector<uint32_t> packed;
    for (const auto& entry : list) {
        const QColor parsed(entry.toString());
        if (!entry.isString() || !parsed.isValid())
            break;
        packed.push_back(getColorInt(parsed));
    }
    // The loop stops at the first bad entry, which leaves fewer colours than the list has:
    // ["#ff0000", "x"] packs one of two and is refused. An empty list and a list of three fail
    // here as well.
    if (packed.empty() || packed.size() > 2 || packed.size() != static_cast<std::size_t>(list.size())) {
        fail(QStringLiteral("has a %1 that is not \"#rrggbb\" or a list of two").arg(what));
        return std::nullopt;
    }
    // With a single colour, front and back are the same entry, so a plain colour comes out as a
    // gradient between equal ends.
    return std::make_pair(packed.front(), packed.back());
}

// Reads an [x, y] pair, each number between -3 and 3. A value that is not an array reads as an
// empty one and fails the size test.
std::optional<NLEPointF> DescriptorReader::point(const QJsonValue& value, const QString& what)
{
    const QJsonArray pair = value.toArray();
    if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble() || std::abs(pair.at(0).toDouble()) > 3
        || std::abs(pair.at(1).toDouble()) > 3) {
        fail(QStringLiteral("has a %1 that is not [x, y]").arg(what));
        return std::nullopt;
    }
    return NLEPointF{static_cast<float>(pair.at(0).toDouble()), static_cast<float>(pair.at(1).toDouble())};
}

// Turns a required relative path into the canonical path of an existing file below the
// descriptor's folder; subfolders are allowed.
std::optional<QString> DescriptorReader::file(const QJsonObject& object, const QString& key)
{
    const auto relative = text(object, key);
    if (!relative)
        return std::nullopt;
    // The canonical path is empty when nothing exists there, and has ".." and links resolved
    // otherwise. Both a missing file and "../other.png" therefore fail the prefix test below.
    const QString found = QFileInfo(_folder + QLatin1Char('/') + *relative).canonicalFilePath();
    // The slash at the end of the prefix matters: without it, a folder /lib/a would also accept
    // files of /lib/ab.
    if (QDir::isAbsolutePath(*relative) || !found.startsWith(_folder + QLatin1Char('/'))) {
        fail(QStringLiteral("names a file \"%1\" that is missing or outside its folder").arg(*relative));
        return std::nullopt;
    }
    // A folder can pass the prefix test too, so the path is also checked to be a file.
    if (!QFileInfo(found).isFile()) {
        fail(QStringLiteral("names \"%1\", which is not a file").arg(*relative));
        return std::nullopt;
    }
    return found;
}

// Keeps only the first message, the one closest to the cause, so callers further out may fail
// again without hiding it. It returns false so that a bool method can report and leave in one
// statement.
bool DescriptorReader::fail(const QString& message)
{
    if (_error.isEmpty())
        _error = message;
    return false;
}

}  // namespace engine
