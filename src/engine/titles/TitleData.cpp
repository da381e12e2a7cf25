// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/titles/TitleData.h"

#include "engine/program/ClipSettings.h"
#include "engine/com/ComPtr.h"
#include "engine/interfaces/INLETextBlock.h"
#include "engine/program/MotionPath.h"
#include "engine/library/ResourceDescriptor.h"
#include "engine/library/ResourceText.h"
#include "engine/com/WideString.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace engine {
namespace {

// The settings keys of one title.
const QString kText = QStringLiteral("text");
const QString kFont = QStringLiteral("font");
const QString kFace = QStringLiteral("face");
const QString kShadow = QStringLiteral("shadow");
const QString kBorder = QStringLiteral("border");
const QString kAlignment = QStringLiteral("alignment");
const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");
const QString kEffectData = QStringLiteral("effectData");
const QString kCaptionInfo = QStringLiteral("captionInfo");
const QString kMotion = QStringLiteral("motion");
const QString kName = QStringLiteral("name");
const QString kIdentifier = QStringLiteral("identifier");
const QString kSegments = QStringLiteral("segments");
const QString kSize = QStringLiteral("size");
const QString kBold = QStringLiteral("bold");
const QString kItalic = QStringLiteral("italic");
const QString kEnabled = QStringLiteral("enabled");
const QString kColor = QStringLiteral("color");
const QString kStartColor = QStringLiteral("startColor");
const QString kEndColor = QStringLiteral("endColor");
const QString kWidth = QStringLiteral("width");
const QString kParameters = QStringLiteral("parameters");
const QString kStartWidth = QStringLiteral("startWidth");
const QString kStartHeight = QStringLiteral("startHeight");
const QString kStartAngle = QStringLiteral("startAngle");
const QString kEndWidth = QStringLiteral("endWidth");
const QString kEndHeight = QStringLiteral("endHeight");
const QString kEndAngle = QStringLiteral("endAngle");
const QString kPoints = QStringLiteral("points");

// Each reader keeps `value` when the setting is missing or is not a number.
template <class Integer>
void readInt(const QVariantMap& map, const QString& key, Integer& value)
{
    bool ok = false;
    // toSetting writes colours as qlonglong, so the number is read at that width and narrowed to
    // the field's own type only afterwards.
    const qlonglong read = map.value(key).toLongLong(&ok);
    if (ok)
        value = static_cast<Integer>(read);
}

void readFloat(const QVariantMap& map, const QString& key, float& value)
{
    bool ok = false;
    const double read = map.value(key).toDouble(&ok);
    // A string such as "nan" can convert successfully; the finite test keeps it out of the
    // motion's sizes and positions.
    if (ok && std::isfinite(read))
        value = static_cast<float>(read);
}

// Taking the array by reference lets the compiler deduce its length, so the list has exactly as
// many entries as the record.
template <std::size_t N>
QVariantList intList(const int32_t (&values)[N])
{
    QVariantList list;
    for (const int32_t value : values)
        list.append(value);
    return list;
}

// Entries are matched by position. A short list leaves the remaining elements alone, surplus
// entries are ignored, and an entry that is no number keeps its slot: 10, "x" read over 0, 255, 0
// gives 10, 255, 0.
template <std::size_t N>
void readIntList(const QVariantMap& map, const QString& key, int32_t (&values)[N])
{
    const QVariantList list = map.value(key).toList();
    for (std::size_t i = 0; i < N && i < static_cast<std::size_t>(list.size()); ++i) {
        bool ok = false;
        const qlonglong read = list[static_cast<qsizetype>(i)].toLongLong(&ok);
        if (ok)
            values[i] = static_cast<int32_t>(read);
    }
}

// Copies the memory of the record as it lies, so Record must be plain data without pointers or
// owned members. An array argument keeps its array type here, so sizeof covers all of it. Changing
// a record's size makes readBytes ignore settings saved before the change.
template <class Record>
QByteArray bytesOf(const Record& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof(record));
}

// Copies bytes of the right size into `bytes`; anything else leaves it as it is.
void readBytes(const QVariantMap& map, const QString& key, void* bytes, std::size_t size)
{
    const QByteArray read = map.value(key).toByteArray();
    // A missing key reads as an empty array, whose size fails this test too.
    if (static_cast<std::size_t>(read.size()) == size)
        std::memcpy(bytes, read.constData(), size);
}

NLEMotionSegment segmentFromSetting(const QVariantMap& map)
{
    NLEMotionSegment segment{};
    // Sizes default to 1 and points to 0.5, which the renderer draws as natural size in the middle
    // of the frame. Zero sizes would make a title with a damaged segment vanish.
    segment.startWidth = segment.startHeight = segment.endWidth = segment.endHeight = 1.0f;
    readFloat(map, kStartWidth, segment.startWidth);
    readFloat(map, kStartHeight, segment.startHeight);
    readInt(map, kStartAngle, segment.startAngle);
    readFloat(map, kEndWidth, segment.endWidth);
    readFloat(map, kEndHeight, segment.endHeight);
    readInt(map, kEndAngle, segment.endAngle);
    const QVariantList points = map.value(kPoints).toList();
    for (std::size_t i = 0; i < std::size(segment.points); ++i) {
        const auto xAt = 2 * static_cast<qsizetype>(i);
        // The points lie flat in the list as x, y, x, y, so point 1 is read from entries 2 and 3.
        // An index past the end gives an invalid value, which readFloat skips: with only three
        // entries, point 1 takes its x and keeps 0.5 for y. The small map exists so that readFloat
        // can be reused.
        const QVariantMap point{{kX, points.value(xAt)}, {kY, points.value(xAt + 1)}};
        segment.points[i] = {0.5f, 0.5f};
        readFloat(point, kX, segment.points[i].x);
        readFloat(point, kY, segment.points[i].y);
    }
    return segment;
}

}  // namespace

sVanFont TitleData::defaultFont()
{
    sVanFont font{30, 0, 0, {}};
    getWCharString(QStringLiteral("Arial"), font.name, std::size(font.name));
    return font;
}

QString TitleData::fontFamily() const
{
    // The array's size goes along because a record set from outside may fill the name without a
    // terminating zero.
    return stringWithWCharString(font.name, std::size(font.name));
}

TitleData TitleData::fromDescriptor(const CaptionTitleData& title)
{
    TitleData data;
    data.text = title.text;
    data.font = title.font;
    data.face = title.face;
    data.shadow = title.shadow;
    data.border = title.border;
    data.alignment = title.alignment;
    // Of the effect record only the centre comes from the descriptor; its remaining data and the
    // caption information keep their defaults.
    data.effect.x = title.x;
    data.effect.y = title.y;
    data.motion = title.motion.segments;
    return data;
}

TitleData TitleData::read(INLETitle* title)
{
    TitleData data;
    if (!title)
        return data;
    ComPtr<INLETextBlock> block;
    ComPtr<INLETextItem> item;
    // The item is reached through the block, and both calls must succeed with a non-null pointer
    // before anything is asked of it. Otherwise the text part stays at its defaults while effect,
    // caption information and motion are still read below.
    if (title->GetTextBlock(block.put()) == NLE_OK && block && block->GetItem(0, item.put()) == NLE_OK && item) {
        const wchar_t* text = nullptr;
        // The text is copied at once because the pointer belongs to the item: TitleBase, for one,
        // may replace the string behind it at a later GetText.
        if (item->GetText(&text) == NLE_OK)
            data.text = stringWithWCharString(text);
        item->GetFont(0, 0, &data.font);
        item->GetFace(0, 0, &data.face);
        item->GetShadow(0, 0, &data.shadow);
        item->GetBorder(0, 0, &data.border);
        data.alignment = item->GetAlignment(0);
    }
    title->GetEffectParam(&data.effect);
    title->GetCaptionInfo(&data.captionInfo);
    ComPtr<INLEResource> motion;
    // A title without motion answers NLE_NOT_FOUND here, which leaves the motion empty.
    if (title->GetMotion(motion.put()) == NLE_OK)
        data.takeMotion(motion.get());
    return data;
}

bool TitleData::takeMotion(INLEResource* resource)
{
    if (!resource) {
        motion.clear();
        motionName.clear();
        motionIdentifier.clear();
        return true;
    }
    // The interface is asked for before any member is assigned; that order is what keeps the old
    // motion whole when the resource is refused.
    const ComPtr<IMotion> path = ComPtr<INLEResource>(resource).as<IMotion>();
    if (!path)
        return false;
    motion = MotionPath::segmentsOf(*path);
    motionName = resourceText(resource, &INLEResource::GetName);
    motionIdentifier = resourceText(resource, &INLEResource::GetIdentifier);
    return true;
}

// The keys written here must match those fromSetting reads, since a key it doesn't find silently
// becomes a default.
QVariantMap TitleData::toSetting() const
{
    QVariantMap setting{
        {kText, text},
        {kFont, QVariantMap{{kName, fontFamily()}, {kSize, font.size}, {kBold, font.bold}, {kItalic, font.italic}}},
        {kFace, QVariantMap{{kEnabled, face.enabled},
                            {kStartColor, qlonglong(face.startColor)},
                            {kEndColor, qlonglong(face.endColor)},
                            {kParameters, intList(face.parameters)}}},
        {kShadow, QVariantMap{{kEnabled, shadow.enabled},
                              {kColor, qlonglong(shadow.color)},
                              {kParameters, intList(shadow.parameters)}}},
        {kBorder, QVariantMap{{kEnabled, border.enabled},
                              {kWidth, border.width},
                              {kStartColor, qlonglong(border.startColor)},
                              {kEndColor, qlonglong(border.endColor)},
                              {kParameters, intList(border.parameters)}}},
        {kAlignment, alignment},
        {kX, effect.x},
        {kY, effect.y},
        {kEffectData, bytesOf(effect.data)},
        {kCaptionInfo, bytesOf(captionInfo)},
    };
    // The motion's name and identifier are saved only together with segments. Without the key,
    // fromSetting sees an empty map and gives a title that stands still.
    if (!motion.empty()) {
        QVariantList segments;
        for (const NLEMotionSegment& segment : motion)
            segments.append(ClipSettings::segmentSetting(segment));
        setting.insert(kMotion,
                       QVariantMap{{kName, motionName}, {kIdentifier, motionIdentifier}, {kSegments, segments}});
    }
    return setting;
}

QString TitleData::keptText(const QString& text)
{
    if (text.size() <= kMaxTextLength)
        return text;
    // Looks at the last code unit that would stay. If it is the first half of a pair, its partner
    // would be cut off, so it goes too: a pair at positions 9,999 and 10,000 leaves 9,999 units.
    const qsizetype cut = text.at(kMaxTextLength - 1).isHighSurrogate() ? kMaxTextLength - 1 : kMaxTextLength;
    return text.left(cut);
}

// Starts from a default title and overwrites what it finds. A group that is missing or of the
// wrong type turns into an empty map, so the readers below need no checks of their own.
TitleData TitleData::fromSetting(const QVariantMap& setting)
{
    TitleData data;
    data.text = keptText(setting.value(kText).toString());
    const QVariantMap font = setting.value(kFont).toMap();
    // Without this test a missing name would replace the default family with an empty one.
    if (font.contains(kName)) {
        // Clears the default name first, so that no letters of it remain behind a shorter one; the
        // record is handed out whole.
        std::fill(std::begin(data.font.name), std::end(data.font.name), L'\0');
        getWCharString(font.value(kName).toString(), data.font.name, std::size(data.font.name));
    }
    readInt(font, kSize, data.font.size);
    readInt(font, kBold, data.font.bold);
    readInt(font, kItalic, data.font.italic);
    const QVariantMap face = setting.value(kFace).toMap();
    readInt(face, kEnabled, data.face.enabled);
    readInt(face, kStartColor, data.face.startColor);
    readInt(face, kEndColor, data.face.endColor);
    readIntList(face, kParameters, data.face.parameters);
    const QVariantMap shadow = setting.value(kShadow).toMap();
    readInt(shadow, kEnabled, data.shadow.enabled);
    readInt(shadow, kColor, data.shadow.color);
    readIntList(shadow, kParameters, data.shadow.parameters);
    const QVariantMap border = setting.value(kBorder).toMap();
    readInt(border, kEnabled, data.border.enabled);
    readInt(border, kWidth, data.border.width);
    readInt(border, kStartColor, data.border.startColor);
    readInt(border, kEndColor, data.border.endColor);
    readIntList(border, kParameters, data.border.parameters);
    readInt(setting, kAlignment, data.alignment);
    readInt(setting, kX, data.effect.x);
    readInt(setting, kY, data.effect.y);
    // toJson leaves out these two records, so titles that come through fromJson keep the defaults
    // here.
    readBytes(setting, kEffectData, data.effect.data, sizeof(data.effect.data));
    readBytes(setting, kCaptionInfo, &data.captionInfo, sizeof(data.captionInfo));
    const QVariantMap motion = setting.value(kMotion).toMap();
    data.motionName = motion.value(kName).toString();
    data.motionIdentifier = motion.value(kIdentifier).toString();
    // Each entry yields a segment, even one that is no map: it becomes a still segment at natural
    // size, so the number and order of segments are kept.
    for (const QVariant& segment : motion.value(kSegments).toList())
        data.motion.push_back(segmentFromSetting(segment.toMap()));
    return data;
}

QVariantList TitleData::toSettingList(const std::vector<TitleData>& titles)
{
    QVariantList list;
    for (const TitleData& title : titles)
        list.append(title.toSetting());
    return list;
}

// Count and order are kept as well: an entry that is no map becomes a default title rather than
// being dropped, so the titles after it keep their index.
std::vector<TitleData> TitleData::fromSettingList(const QVariantList& list)
{
    std::vector<TitleData> titles;
    for (const QVariant& title : list)
        titles.push_back(fromSetting(title.toMap()));
    return titles;
}

QByteArray TitleData::toJson(const std::vector<TitleData>& titles)
{
    QJsonArray array;
    for (const TitleData& title : titles) {
        QVariantMap setting = title.toSetting();
        // The centre survives this removal because x and y are stored under keys of their own; the
        // renderer needs them to place the title.
        setting.remove(kEffectData);
        setting.remove(kCaptionInfo);
        array.append(QJsonObject::fromVariantMap(setting));
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::vector<TitleData> TitleData::fromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Text that fails to parse gives a null document, which is no array either, so it ends in the
    // same empty list as a lone object.
    return document.isArray() ? fromSettingList(document.array().toVariantList()) : std::vector<TitleData>{};
}

}  // namespace engine
