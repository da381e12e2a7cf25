// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clips/TitleClip.h"

#include "engine/interfaces/IClip.h"
#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/INLETextBlock.h"
#include "engine/interfaces/IThumbnail.h"
#include "engine/com/PackedColor.h"
#include "engine/titles/TitleData.h"
#include "engine/com/WideString.h"
#include "model/resources/CommonResource.h"
#include "model/project/CommonTimeline.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalFunction.h"
#include "model/core/GlobalKeys.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Centre coordinates are kept as whole percent; far-off values are held to this.
constexpr double kCentreLimit = 1'000'000.0;

// Stands in for a picture that could not be drawn, so callers of titleImageAtIndex get an image
// they can paint. The fill is needed because a new QImage has uninitialised pixels.
QImage emptyImage()
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

NLETitleEffectParam effectParamOf(INLETitle* title)
{
    // Starts from the default record, so a null title still gives defined values.
    NLETitleEffectParam param = TitleEffectParams().effectParam;
    if (title)
        title->GetEffectParam(&param);
    return param;
}

// Moves every point of the path of `motion` by (dx, dy), fractions of the picture.
void shiftMotion(INLEResource* motion, double dx, double dy)
{
    // A null resource, or one that offers no IMotion, ends up as a null path and nothing is moved.
    const ComPtr<IMotion> path = ComPtr<INLEResource>(motion).as<IMotion>();
    int32_t points = 0;
    if (!path || path->GetKeyPointCount(&points) != NLE_OK)
        return;
    // Neighbouring key points bound one segment, so there is one segment fewer than points: 3
    // points give segments 0 and 1, and 0 or 1 points give none. Writing the test as i + 1 <
    // points covers these cases without a special check.
    for (int32_t i = 0; i + 1 < points; ++i) {
        NLEMotionSegment segment{};
        // A segment that cannot be read is skipped, so the zeroed record is not written over it.
        if (path->GetSegment(i, &segment) != NLE_OK)
            continue;
        for (NLEPointF& point : segment.points) {
            point.x = static_cast<float>(point.x + dx);
            point.y = static_cast<float>(point.y + dy);
        }
        path->SetSegment(i, segment);
    }
}

// The colour under `key` of a colour dictionary, when it holds a valid one.
void readColor(const QVariantMap& dictionary, const QString& key, uint32_t& packed)
{
    // A missing key or a value that is no colour converts to an invalid QColor, and `packed` then
    // keeps what the caller put in. This lets a dictionary with only one of the colours change
    // only that one.
    const QColor color = dictionary.value(key).value<QColor>();
    if (color.isValid())
        packed = engine::getColorInt(color);
}

void readFlag(const QVariantMap& dictionary, const QString& key, int32_t& flag)
{
    // As with colours, a key that is missing or does not convert to a number leaves the flag
    // unchanged.
    bool ok = false;
    const int value = dictionary.value(key).toInt(&ok);
    if (ok)
        flag = value;
}

}  // namespace

ComPtr<ICaptionResource> TitleClip::captionResourcePointer() const
{
    return ComPtr<IClip>(clipPointerValue()).as<ICaptionResource>();
}

// Titles form a chain with no access by number, so this walks from the first one, taking `index`
// steps. An index past the end gives null; 0 and negative values give the first title, because the
// loop does not run.
ComPtr<INLETitle> TitleClip::titlePointerAtIndex(int index) const
{
    const ComPtr<ICaptionResource> caption = captionResourcePointer();
    ComPtr<INLETitle> title;
    if (!caption || caption->GetFirstTitle(title.put()) != NLE_OK)
        return nullptr;
    for (int i = 0; i < index && title; ++i) {
        ComPtr<INLETitle> next;
        // A failed step ends the walk with null instead of staying on the last title, so an index
        // that is too high cannot edit the wrong title.
        if (caption->GetNextTitle(title.get(), next.put()) != NLE_OK)
            next.reset();
        title = next;
    }
    return title;
}

int TitleClip::titleCount() const
{
    // The first title is counted in advance and the loop adds only its successors, so a chain of
    // three gives 1 + 2. A clip whose first title cannot be fetched also reports 1.
    int count = 1;
    const ComPtr<ICaptionResource> caption = captionResourcePointer();
    ComPtr<INLETitle> title;
    if (!caption || caption->GetFirstTitle(title.put()) != NLE_OK)
        return count;
    for (ComPtr<INLETitle> next; caption->GetNextTitle(title.get(), next.put()) == NLE_OK && next; title = next)
        ++count;
    return count;
}

ComPtr<INLETitle> TitleClip::titlePointerFromResource(const CommonResource* resource, int)
{
    if (!resource)
        return nullptr;
    const ResourceType type = resource->type();
    // Only these three resource types are asked for the caption interface; other types give null,
    // the same as a failed query.
    if (type != ResourceType::Title && type != ResourceType::CaptionStyle && type != ResourceType::TextAnimation)
        return nullptr;
    const ComPtr<ICaptionResource> caption = ComPtr<INLEResource>(resource->resource()).as<ICaptionResource>();
    ComPtr<INLETitle> title;
    if (!caption || caption->GetFirstTitle(title.put()) != NLE_OK)
        return nullptr;
    return title;
}

ComPtr<INLETextItem> TitleClip::itemAtIndex(int index) const
{
    const ComPtr<INLETitle> title = titlePointerAtIndex(index);
    ComPtr<INLETextBlock> block;
    ComPtr<INLETextItem> item;
    // Text, font, colours and alignment are all reached through the first item of the title's text
    // block. The chain stops at the first missing link, so callers have a single null test to
    // make.
    if (!title || title->GetTextBlock(block.put()) != NLE_OK || !block || block->GetItem(0, item.put()) != NLE_OK)
        return nullptr;
    return item;
}

// Reads one style record through a pointer to the matching INLETextItem getter, so font, face,
// shadow and border share the lookup. The caller passes the defaults in `record`, and they come
// back unchanged when the title has no item.
template <class Record>
Record TitleClip::itemRecord(int index, Record record, int32_t (INLETextItem::*getter)(int32_t, int32_t, Record*)) const
{
    if (const ComPtr<INLETextItem> item = itemAtIndex(index))
        ((*item).*getter)(0, 0, &record);
    return record;
}

QString TitleClip::getStringAtIndex(int index) const
{
    const ComPtr<INLETextItem> item = itemAtIndex(index);
    const wchar_t* text = nullptr;
    // A title without an item gives a null QString, while an item without text goes through the
    // conversion.
    if (!item || item->GetText(&text) != NLE_OK)
        return QString();
    return stringWithWCharString(text);
}

int TitleClip::getFontSizeAtIndex(int index) const
{
    // Taken from the full font record, so a title without an item reports the size of the default
    // font.
    return getTitleResFontAtIndex(index).size;
}

QString TitleClip::getFontNameAtIndex(int index) const
{
    // This test is needed because the font getter answers with the default font when there is no
    // item, and its name would look like a name set on the title.
    if (!itemAtIndex(index))
        return QString();
    const sVanFont font = getTitleResFontAtIndex(index);
    // The name lies in a fixed array, so its capacity is passed along as the limit for reading it.
    return stringWithWCharString(font.name, std::size(font.name));
}

bool TitleClip::isBoldAtIndex(int index) const
{
    return getTitleResFontAtIndex(index).bold != 0;
}

bool TitleClip::isItalicAtIndex(int index) const
{
    return getTitleResFontAtIndex(index).italic != 0;
}

QVariantMap TitleClip::getColorAtIndex(int index) const
{
    // Unpacks the face record into the keys that setColor reads, so a map from here can be passed
    // back unchanged, as an undo does.
    const sVanFace face = getTitleFaceAtIndex(index);
    return {{kTextStartColorKey, engine::colorWithInt(face.startColor)},
            {kTextEndColorKey, engine::colorWithInt(face.endColor)},
            {kTextColorEnabledKey, face.enabled}};
}

QVariantMap TitleClip::getBorderColorAtIndex(int index) const
{
    const sVanBorder border = getTitleBorderAtIndex(index);
    return {{kBorderStartColorKey, engine::colorWithInt(border.startColor)},
            {kBorderEndColorKey, engine::colorWithInt(border.endColor)},
            {kBorderColorEnabledKey, border.enabled}};
}

int TitleClip::lineAlignAtIndex(int index) const
{
    const ComPtr<INLETextItem> item = itemAtIndex(index);
    return item ? item->GetAlignment(0) : 0;
}

QPointF TitleClip::getCenterPointAtIndex(int index) const
{
    const NLETitleEffectParam param = effectParamOf(titlePointerAtIndex(index).get());
    // The engine record counts y in the opposite direction, in percent: a stored y of 30 is
    // returned as 70. setCenterPoint makes the same turn on the way in, and both have to change
    // together.
    return QPointF(param.x, 100 - param.y);
}

sVanFont TitleClip::getTitleResFontAtIndex(int index) const
{
    return itemRecord(index, engine::TitleData().font, &INLETextItem::GetFont);
}

sVanFace TitleClip::getTitleFaceAtIndex(int index) const
{
    return itemRecord(index, engine::TitleData().face, &INLETextItem::GetFace);
}

sVanShadow TitleClip::getTitleShadowAtIndex(int index) const
{
    return itemRecord(index, engine::TitleData().shadow, &INLETextItem::GetShadow);
}

sVanBorder TitleClip::getTitleBorderAtIndex(int index) const
{
    return itemRecord(index, engine::TitleData().border, &INLETextItem::GetBorder);
}

std::shared_ptr<CommonResource> TitleClip::motionResAtIndex(int index) const
{
    const ComPtr<INLETitle> title = titlePointerAtIndex(index);
    ComPtr<INLEResource> motion;
    // A title without a motion gives null, which setMotion in turn takes as the request to clear
    // it.
    if (!title || title->GetMotion(motion.put()) != NLE_OK || !motion)
        return nullptr;
    return CommonResource::resourceWithPointer(motion.get());
}

TitleEffectParams TitleClip::effectParamsAtIndex(int index) const
{
    // Begins with default values, so without a title both records are still defined and can be
    // compared or restored.
    TitleEffectParams params;
    if (const ComPtr<INLETitle> title = titlePointerAtIndex(index)) {
        title->GetEffectParam(&params.effectParam);
        title->GetCaptionInfo(&params.captionInfo);
    }
    return params;
}

bool TitleClip::canMoveTextPosition() const
{
    const ComPtr<ICaptionResource> caption = captionResourcePointer();
    return caption && caption->CanMoveText();
}

bool TitleClip::canChangeFaceColor() const
{
    const ComPtr<ICaptionResource> caption = captionResourcePointer();
    return caption && caption->CanChangeColors();
}

bool TitleClip::canChangeBorderColor() const
{
    // The engine gives one answer for the colours of a title, so face and border share it.
    return canChangeFaceColor();
}

QImage TitleClip::titleImageAtIndex(int index) const
{
    const ComPtr<INLETitle> title = titlePointerAtIndex(index);
    ComPtr<IThumbnail> picture;
    const BitmapInfoHeader* header = nullptr;
    const uint8_t* bits = nullptr;
    QImage image;
    // The title is drawn at the size of the preview, held in two globals, so the result depends on
    // their values at the time of the call. `picture` stays referenced while its bitmap is
    // converted.
    if (title && title->RenderImage(g_PreviewVideoWidth, g_PreviewVideoHeight, picture.put()) == NLE_OK && picture
        && picture->GetBitmap(&header, &bits) == NLE_OK)
        image = GlobalFunction::imageWithHeader(header, bits);
    // Catches a failed engine call and a failed conversion alike, since both leave `image` null.
    if (image.isNull()) {
        WriteLog(QStringLiteral("Title %1 of the clip \"%2\" could not be drawn at %3x%4; an empty picture stands in")
                     .arg(index)
                     .arg(name())
                     .arg(g_PreviewVideoWidth)
                     .arg(g_PreviewVideoHeight));
        return emptyImage();
    }
    return image;
}

void TitleClip::setString(const QString& text, int index)
{
    // The pattern of the setters below: the old value is read from the matching getter before the
    // edit, and the edit looks its item up again and does nothing when there is none.
    setAt(&TitleClip::setString, getStringAtIndex(index), index, true, [&] {
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetText(getWCharString(text).c_str());
    });
}

void TitleClip::setFontSize(TitleFontSize size, int index)
{
    // The size is wrapped in TitleFontSize to match the setter's own parameter type, so the old
    // value can be passed back to the same method.
    setAt(&TitleClip::setFontSize, TitleFontSize{getFontSizeAtIndex(index)}, index, true, [&] {
        // The engine takes a font only as a whole record, so the present one is read and one field
        // changed. Starting from an empty record would reset the name, bold and italic.
        sVanFont font = getTitleResFontAtIndex(index);
        font.size = size.size;
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetFont(font);
    });
}

void TitleClip::setFontName(const QString& name, int index)
{
    setAt(&TitleClip::setFontName, getFontNameAtIndex(index), index, true, [&] {
        sVanFont font = getTitleResFontAtIndex(index);
        // The array still holds the old name. Clearing it first keeps the tail of a longer old
        // name from remaining after a shorter new one.
        std::fill(std::begin(font.name), std::end(font.name), L'\0');
        if (!getWCharString(name, font.name, std::size(font.name))) {
            WriteLog(
                QStringLiteral("The font name \"%1\" is too long for a title; the title keeps its font").arg(name));
            // Leaves before SetFont, so a name that does not fit is dropped as a whole and the
            // title is not given a shortened name or an empty one.
            return;
        }
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetFont(font);
    });
}

void TitleClip::setBold(bool bold, int index)
{
    setAt(&TitleClip::setBold, isBoldAtIndex(index), index, true, [&] {
        sVanFont font = getTitleResFontAtIndex(index);
        font.bold = bold;
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetFont(font);
    });
}

void TitleClip::setItalic(bool italic, int index)
{
    setAt(&TitleClip::setItalic, isItalicAtIndex(index), index, true, [&] {
        sVanFont font = getTitleResFontAtIndex(index);
        font.italic = italic;
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetFont(font);
    });
}

void TitleClip::setColor(const QVariantMap& color, int index)
{
    setAt(&TitleClip::setColor, getColorAtIndex(index), index, true, [&] {
        // The present face supplies whatever `color` does not mention: a map with only the start
        // colour leaves the end colour and the flag as they are.
        sVanFace face = getTitleFaceAtIndex(index);
        readColor(color, kTextStartColorKey, face.startColor);
        readColor(color, kTextEndColorKey, face.endColor);
        readFlag(color, kTextColorEnabledKey, face.enabled);
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetFace(face);
    });
}

void TitleClip::setBorderColor(const QVariantMap& color, int index)
{
    setAt(&TitleClip::setBorderColor, getBorderColorAtIndex(index), index, true, [&] {
        // Read first for the same reason as in setColor, and it also carries over the border's
        // other fields, which have no key in the map.
        sVanBorder border = getTitleBorderAtIndex(index);
        readColor(color, kBorderStartColorKey, border.startColor);
        readColor(color, kBorderEndColorKey, border.endColor);
        readFlag(color, kBorderColorEnabledKey, border.enabled);
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetBorder(border);
    });
}

void TitleClip::setLineAlign(LineAlign alignment, int index)
{
    // The engine's number is cast to LineAlign only to match the setter's parameter type. No range
    // check is made, so an unlisted number goes back unchanged on undo.
    setAt(&TitleClip::setLineAlign, static_cast<LineAlign>(lineAlignAtIndex(index)), index, true, [&] {
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetAlignment(static_cast<int32_t>(alignment));
    });
}

void TitleClip::setCenterPoint(QPointF point, int index)
{
    setAt(&TitleClip::setCenterPoint, getCenterPointAtIndex(index), index, true, [&] {
        const ComPtr<INLETitle> title = titlePointerAtIndex(index);
        // NaN and infinity are turned away here because std::clamp passes NaN through, and casting
        // it to int32_t is undefined.
        if (!title || !std::isfinite(point.x()) || !std::isfinite(point.y()))
            return;
        NLETitleEffectParam param = effectParamOf(title.get());
        // The position before the edit is kept, since the motion path has to move by the
        // difference and not to the new position.
        const NLETitleEffectParam old = param;
        // Fractions of a percent are cut toward zero, so x 49.9 is stored as 49. For y the turn
        // comes first: 30.5 becomes 69.5 and is stored as 69.
        param.x = static_cast<int32_t>(std::clamp(point.x(), -kCentreLimit, kCentreLimit));
        param.y = static_cast<int32_t>(std::clamp(100 - point.y(), -kCentreLimit, kCentreLimit));
        title->SetEffectParam(param);
        ComPtr<INLEResource> motion;
        if (title->GetMotion(motion.put()) == NLE_OK && motion) {
            // The difference comes from the stored whole numbers, so the path moves exactly as far
            // as the centre did: x from 50 to 60 moves it by 0.1. Dividing by 100.0 avoids an
            // integer division, which would give 0.
            shiftMotion(motion.get(), (param.x - old.x) / 100.0, (param.y - old.y) / 100.0);
            // GetMotion hands out a copy, so the shifted path has no effect on the title until it
            // is set again.
            title->SetMotion(motion.get());
        }
    });
}

void TitleClip::setTitleResFont(const sVanFont& font, int index)
{
    // Takes a complete record and replaces all of it, name and size included. The setters for a
    // single field read the record first, and callers of this one must have filled every field.
    setAt(&TitleClip::setTitleResFont, getTitleResFontAtIndex(index), index, false, [&] {
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetFont(font);
    });
}

void TitleClip::setTitleFace(const sVanFace& face, int index)
{
    setAt(&TitleClip::setTitleFace, getTitleFaceAtIndex(index), index, false, [&] {
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetFace(face);
    });
}

void TitleClip::setTitleShadow(const sVanShadow& shadow, int index)
{
    setAt(&TitleClip::setTitleShadow, getTitleShadowAtIndex(index), index, false, [&] {
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetShadow(shadow);
    });
}

void TitleClip::setTitleBorder(const sVanBorder& border, int index)
{
    setAt(&TitleClip::setTitleBorder, getTitleBorderAtIndex(index), index, false, [&] {
        if (const ComPtr<INLETextItem> item = itemAtIndex(index))
            item->SetBorder(border);
    });
}

void TitleClip::setEffectParams(const TitleEffectParams& params, int index)
{
    setAt(&TitleClip::setEffectParams, effectParamsAtIndex(index), index, false, [&] {
        if (const ComPtr<INLETitle> title = titlePointerAtIndex(index)) {
            title->SetEffectParam(params.effectParam);
            title->SetCaptionInfo(params.captionInfo);
            // A title placed by these parameters has no path, so a motion left from an earlier
            // animation is removed. To set parameters and keep a motion, use setMotion.
            title->SetMotion(nullptr);
        }
    });
}

void TitleClip::setMotionRes(std::shared_ptr<CommonResource> motion, int index)
{
    // Starts from the title's present parameters, so without a text animation in the library the
    // motion changes and the parameters stay.
    TitleMotion next{std::move(motion), effectParamsAtIndex(index)};
    const CommonResourceList animations =
        CommonTimeline::defaultCommonTimeline().allResourcesByType(ResourceType::TextAnimation);
    // The first text animation in the library supplies the caption and effect records that go with
    // a motion, whichever motion was passed in.
    if (const ComPtr<INLETitle> animation =
            animations.empty() ? ComPtr<INLETitle>() : titlePointerFromResource(animations.front().get(), 0)) {
        animation->GetCaptionInfo(&next.params.captionInfo);
        // The title stays where it is: only what follows the centre in the record is taken.
        const NLETitleEffectParam record = effectParamOf(animation.get());
        std::copy(std::begin(record.data), std::end(record.data), std::begin(next.params.effectParam.data));
    }
    // Motion and parameters go in as one value, so a single undo takes both back.
    setMotion(next, index);
}

TitleMotion TitleClip::motionAtIndex(int index) const
{
    // The counterpart of setMotion: what it returns restores the motion and both parameter records
    // together.
    return {motionResAtIndex(index), effectParamsAtIndex(index)};
}

void TitleClip::setMotion(const TitleMotion& motion, int index)
{
    setAt(&TitleClip::setMotion, motionAtIndex(index), index, false, [&] {
        if (const ComPtr<INLETitle> title = titlePointerAtIndex(index)) {
            // A null motion clears the path. The three parts are written directly and not through
            // setEffectParams, which would remove the motion just set.
            title->SetMotion(motion.motion ? motion.motion->resource() : nullptr);
            title->SetCaptionInfo(motion.params.captionInfo);
            title->SetEffectParam(motion.params.effectParam);
        }
    });
}

void TitleClip::setTextStyle(const CommonResource* style, int index)
{
    if (!style || style->type() != ResourceType::CaptionStyle)
        return;
    const ComPtr<INLETitle> source = titlePointerFromResource(style, 0);
    if (!source)
        return;
    // The whole look is read into a local copy first, so the style's own title is only read from.
    engine::TitleData look = engine::TitleData::read(source.get());
    // The size stays the title's own: a style with size 40 applied to a title of size 24 changes
    // the font but leaves it at 24. This has to happen before setTitleResFont, which writes the
    // whole record.
    look.font.size = getFontSizeAtIndex(index);
    // Each of the four parts goes through its own setter and keeps its own old value. The project
    // change is announced once, after the last of them.
    setTitleResFont(look.font, index);
    setTitleFace(look.face, index);
    setTitleShadow(look.shadow, index);
    setTitleBorder(look.border, index);
    projectFileChangeNotification();
}

void TitleClip::setTextAnimation(const CommonResource* animation, int index)
{
    if (!animation || animation->type() != ResourceType::TextAnimation)
        return;
    const ComPtr<INLETitle> source = titlePointerFromResource(animation, 0);
    if (!source)
        return;
    // Read before anything is changed, because both branches need the title's present position to
    // keep it in place.
    const QPointF centre = getCenterPointAtIndex(index);
    ComPtr<INLEResource> motion;  // a copy: the library's animation is not changed
    if (source->GetMotion(motion.put()) == NLE_OK && motion) {
        // The path is moved by the title's distance from the middle of the picture, with y turned
        // to the engine's direction. A centre of (60, 30) gives 0.1 and (70 - 50) / 100 = 0.2, and
        // a title at (50, 50) leaves the path as it is.
        shiftMotion(motion.get(), (centre.x() - 50) / 100, ((100 - centre.y()) - 50) / 100);
        // Goes through setMotionRes so that the caption and effect records are set along with the
        // path while the centre stays.
        setMotionRes(CommonResource::resourceWithPointer(motion.get()), index);
    } else {
        TitleEffectParams params;
        source->GetCaptionInfo(&params.captionInfo);
        // An animation without a path acts through its effect record alone. The record is taken
        // whole, then its centre is replaced by the title's, so a centre of (60, 30) is stored as
        // x 60 and y 70.
        params.effectParam = effectParamOf(source.get());
        params.effectParam.x = static_cast<int32_t>(centre.x());
        params.effectParam.y = static_cast<int32_t>(100 - centre.y());
        setEffectParams(params, index);
    }
    projectFileChangeNotification();
}
