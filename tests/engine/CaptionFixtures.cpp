// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionFixtures.h"

#include "engine/library/CaptionResource.h"
#include "engine/program/MotionPath.h"
#include "engine/com/WideString.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace enginetest {

// Builds caption data for engine tests and measures what a rendered picture shows. Titles made
// here go into a caption descriptor, which becomes a library resource; a path made from points can
// be put on a title's motion before that step. The pixel search serves the other end, finding
// where a colour landed. The functions share no state, so each can be used alone.
engine::CaptionTitleData captionTitle(const QString& text, int size, int x, int y)
{
    engine::CaptionTitleData title;
    title.text = text;
    title.font = {size, 0, 0, {}};
    // std::size gives the capacity in characters, not bytes, which is what bounds the copy into
    // the fixed array.
    getWCharString(QStringLiteral("DejaVu Sans"), title.font.name, std::size(title.font.name));
    title.face = {1, 0xFFFFFF, 0xFFFFFF, {0, 255, 0}};
    title.shadow = {0, 0x505050, {255, 3, 3, 3}};
    title.border = {0, 3, 0xFFFFFF, 0xFFFFFF, {0, 255, 0}};
    title.alignment = 1;
    title.x = x;
    title.y = y;
    return title;
}

engine::MotionRender motionThrough(const std::vector<NLEPointF>& points)
{
    std::vector<engine::MotionPath::KeyPoint> keys;
    keys.reserve(points.size());
    // All keys have the same 1.0 by 1.0 size, so only the position changes along the path.
    for (const NLEPointF& point : points)
        keys.push_back({point, {1.0f, 1.0f}, 0, std::nullopt});
    return {engine::MotionPath::segmentsThrough(keys)};
}

ComPtr<INLEResource> makeCaption(int32_t subtype, const std::vector<engine::CaptionTitleData>& titles,
                                 const QString& name, bool canMoveText, bool canChangeColors)
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_TITLE;
    // The identifier comes from the name, so two captions with the same name also share an
    // identifier.
    descriptor->identifier = QStringLiteral("caption.test.") + name;
    descriptor->name = name;
    descriptor->duration = 5000;
    descriptor->caption.subtype = subtype;
    descriptor->caption.canMoveText = canMoveText;
    descriptor->caption.canChangeColors = canChangeColors;
    descriptor->caption.titles = titles;
    return ComPtr<INLEResource>(makeCom<engine::CaptionResource>(std::move(descriptor)));
}

QRect inkOf(const QImage& picture, const QColor& colour, QRect area, int tolerance)
{
    // Premultiplied pixels hold colours scaled by alpha: white at alpha 210 would read as 210,
    // which is 45 away from 255 and outside the default tolerance of 40. Straight ARGB32 keeps it
    // at 255.
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    if (area.isEmpty())
        area = straight.rect();
    const auto near = [&](QRgb pixel) {
        return qAlpha(pixel) > 200 && std::abs(qRed(pixel) - colour.red()) <= tolerance
               && std::abs(qGreen(pixel) - colour.green()) <= tolerance
               && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
    };
    // Uniting a null box with a pixel gives that pixel's box, so the first match starts the box
    // and no match leaves it null.
    QRect box;
    // QRect's bottom() and right() are the last row and column inside it, hence the inclusive
    // loops. The limits also cut an area that reaches past the picture.
    for (int y = std::max(0, area.top()); y <= std::min(area.bottom(), straight.height() - 1); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(area.right(), straight.width() - 1); ++x) {
            if (near(straight.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace enginetest
