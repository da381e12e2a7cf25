// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/titles/TitleRenderer.h"

#include "engine/program/MotionPath.h"
#include "engine/com/PackedColor.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QSet>
#include <QTextLayout>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Limits against runaway values in a damaged record: font sizes and widths at the reference
// height, and the largest side of a title's picture.
constexpr int kMaxFontSize = 1000;
// Bounds the shadow's offset and blur as well as the border, in each case before scaling to the
// frame.
constexpr int kMaxStroke = 100;
// Counted in pixels of the finished picture, after scaling, unlike the two limits above.
constexpr int kMaxSide = 16384;

double opacityOf(int32_t value)
{
    // For example 255 gives 1.0, 128 about 0.5, and -5 is held at 0.
    return std::clamp(value, 0, 255) / 255.0;
}

QColor opaqueColorOf(uint32_t packed)
{
    QColor color = colorWithInt(packed);
    color.setAlphaF(1.0F);
    return color;
}

// The colours run from the top to the bottom of the whole block, so several lines share one
// gradient, and face and border agree because both pass the same block. The given opacity replaces
// whatever alpha the packed colour carried.
QBrush gradient(uint32_t start, uint32_t end, double opacity, const QRectF& block)
{
    const auto colorOf = [opacity](uint32_t packed) {
        QColor color = colorWithInt(packed);
        color.setAlphaF(static_cast<float>(opacity));
        return color;
    };
    if (start == end)
        return colorOf(start);
    QLinearGradient fill(block.topLeft(), block.bottomLeft());
    fill.setColorAt(0, colorOf(start));
    fill.setColorAt(1, colorOf(end));
    return fill;
}

// The glyph outlines of the title's lines, aligned in their block (which starts at 0, 0).
struct Layout {
    QPainterPath glyphs;
    QRectF block;
};

QFont fontOf(const TitleData& title, double scale)
{
    QFont font(TitleRenderer::installedFamily(title.fontFamily()));
    // The size is limited before scaling and held to at least one pixel after it, as Qt accepts no
    // pixel size of zero: size 1 at scale 0.3 rounds to 0 and becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::clamp(title.font.size, 1, kMaxFontSize) * scale))));
    font.setBold(title.font.bold != 0);
    font.setItalic(title.font.italic != 0);
    // A family may hold condensed faces too; without this which face is drawn could depend on
    // the order in which the process found the fonts.
    font.setStretch(QFont::Unstretched);
    return font;
}

// The title's lines, each one wider than `width` wrapped at word boundaries (within a word only
// where the word alone is wider), measured at the reference height so that every picture of
// one shape breaks them in the same places.
QStringList wrappedLines(const TitleData& title, double width)
{
    // Scale 1.0 is the reference height. Measuring with the frame's own font could move a break,
    // since pixel sizes are rounded.
    const QFont font = fontOf(title, 1.0);
    const QFontMetricsF metrics(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    // Empty parts are kept: they measure no width, pass straight through and take up a line's
    // height in the layout.
    for (const QString& line : title.text.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(line) <= width) {
            lines << line;
            continue;
        }
        QTextLayout wrapping(line, font);
        wrapping.setTextOption(option);
        wrapping.beginLayout();
        for (QTextLine part = wrapping.createLine(); part.isValid(); part = wrapping.createLine()) {
            // The width must be set before the next createLine call, because it decides where this
            // line ends and the next begins.
            part.setLineWidth(width);
            // The space a line breaks at belongs to neither side.
            QString text = line.mid(part.textStart(), part.textLength());
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
            lines << text;
        }
        wrapping.endLayout();
    }
    return lines;
}

// How much larger than at the reference height a title is drawn in a frame of `frame` pixels.
double scaleOf(QSize frame)
{
    return frame.height() / TitleRenderer::kReferenceHeight;
}

// The title laid out for a frame of `frame` pixels, its lines wrapped at a share of its width.
Layout layOut(const TitleData& title, QSize frame)
{
    const double scale = scaleOf(frame);
    // Dividing by the scale turns the frame's width into reference units, which leaves only the
    // frame's shape: 1920 by 1080 and 960 by 540 give the same width and so the same breaks.
    const double referenceWidth = TitleRenderer::kWrapShare * frame.width() / scale;
    const QFont font = fontOf(title, scale);
    const QFontMetricsF metrics(font);
    const QStringList lines = wrappedLines(title, referenceWidth);
    // The block is as wide as its longest line, not as the wrapping width, so alignment moves
    // lines against each other and not within the frame.
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    Layout layout;
    layout.block = QRectF(0, 0, width, metrics.lineSpacing() * static_cast<double>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double free = width - metrics.horizontalAdvance(lines[i]);
        // In a block 200 wide, a line of 120 has 80 free: it is indented by 40 when centred, by 80
        // when right-aligned. Any other alignment value counts as left.
        const double indent = title.alignment == 1 ? free / 2 : title.alignment == 2 ? free : 0;
        // addText takes the baseline, not the top of the line, hence the ascent.
        layout.glyphs.addText(indent, metrics.ascent() + metrics.lineSpacing() * static_cast<double>(i), font,
                              lines[i]);
    }
    return layout;
}

// A box blur of `radius` pixels over the premultiplied picture, three times (close to a
// Gaussian), rows then columns.
void blur(QImage& image, int radius)
{
    if (radius < 1)
        return;
    const int width = image.width();
    const int height = image.height();
    std::vector<uint32_t> line;
    // `lines` holds `lines.height()` lines of `lines.width()` pixels each.
    const auto pass = [&](QSize lines, auto pixel) {
        const int count = lines.height();
        const int length = lines.width();
        line.resize(static_cast<std::size_t>(length));
        for (int n = 0; n < count; ++n) {
            // The line is copied first because results are written over the same pixels that the
            // moving window has yet to subtract.
            for (int i = 0; i < length; ++i)
                line[static_cast<std::size_t>(i)] = *pixel(n, i);
            int sums[4] = {0, 0, 0, 0};
            const auto add = [&](int i, int sign) {
                if (i < 0 || i >= length)
                    return;
                const uint32_t value = line[static_cast<std::size_t>(i)];
                for (int c = 0; c < 4; ++c)
                    sums[c] += sign * static_cast<int>((value >> (8 * c)) & 0xFF);
            };
            // Fills the window for pixel 0 except for its right edge, which the loop below adds.
            // With radius 1 this adds pixels -1 and 0; at i = 0 the loop adds pixel 1, writes the
            // mean of the three, then takes pixel -1 away.
            for (int i = -radius; i < radius; ++i)
                add(i, 1);
            // The divisor stays the full span at the edges too, so pixels outside the picture
            // count as transparent. All four channels are averaged alike, so no colour exceeds its
            // alpha, as the premultiplied format demands.
            const int span = 2 * radius + 1;
            for (int i = 0; i < length; ++i) {
                add(i + radius, 1);
                uint32_t out = 0;
                for (int c = 0; c < 4; ++c)
                    out |= static_cast<uint32_t>(sums[c] / span) << (8 * c);
                *pixel(n, i) = out;
                add(i - radius, -1);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(QSize(width, height), [&](int y, int x) { return reinterpret_cast<uint32_t*>(image.scanLine(y)) + x; });
        // The same pass over columns: the line number is now x and the position along it y.
        pass(QSize(height, width), [&](int x, int y) { return reinterpret_cast<uint32_t*>(image.scanLine(y)) + x; });
    }
}

// One transparent pixel instead of a null image, so callers can measure, place and draw it like
// any other.
QImage nothing()
{
    QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    return empty;
}

}  // namespace

QString TitleRenderer::installedFamily(const QString& family)
{
    if (QFontDatabase::hasFamily(family))
        return family;
    static QMutex mutex;
    static QSet<QString> reported;
    // The set of reported names is shared by all callers in the process, so the lock keeps
    // concurrent renders from altering it together. Each missing family is logged once, not at
    // every picture.
    const QMutexLocker locker(&mutex);
    if (!reported.contains(family)) {
        reported.insert(family);
        qWarning().noquote() << "The title font" << family << "is not installed;" << kDefaultFamily << "stands in";
    }
    return QString::fromLatin1(kDefaultFamily);
}

QImage TitleRenderer::image(const TitleData& title, QSize frame)
{
    // An empty frame has to leave here, since a height of zero would make the scale zero and
    // layOut divides by it.
    if (frame.isEmpty() || title.text.trimmed().isEmpty())
        return nothing();
    const double scale = scaleOf(frame);
    const Layout layout = layOut(title, frame);
    if (layout.glyphs.isEmpty())
        return nothing();

    const bool hasBorder = title.border.enabled && title.border.width > 0;
    const double borderWidth = hasBorder ? std::min(title.border.width, kMaxStroke) * scale : 0.0;
    QPainterPath outline;
    if (hasBorder) {
        QPainterPathStroker stroker;
        // A stroke lies half inside and half outside the glyph's edge, so it is made twice as
        // wide. A border of 3 at scale 2 should show 6 pixels: the stroke is 12, and the face
        // painted later covers the inner 6.
        stroker.setWidth(2 * borderWidth);
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        outline = stroker.createStroke(layout.glyphs);
    }
    const QRectF drawn = layout.glyphs.boundingRect().united(outline.boundingRect());
    // The block is included so that the picture's extent, by which the title is centred, also
    // counts the line height and not just the ink of the letters.
    QRectF bounds = drawn.united(layout.block);
    const bool hasShadow = title.shadow.enabled != 0;
    const QPointF shadowOffset(std::clamp(title.shadow.parameters[1], -kMaxStroke, kMaxStroke) * scale,
                               std::clamp(title.shadow.parameters[2], -kMaxStroke, kMaxStroke) * scale);
    const int shadowBlur =
        hasShadow ? static_cast<int>(std::lround(std::clamp(title.shadow.parameters[3], 0, kMaxStroke) * scale)) : 0;
    if (hasShadow)
        bounds =
            bounds.united(drawn.translated(shadowOffset).adjusted(-shadowBlur, -shadowBlur, shadowBlur, shadowBlur));

    // Rounds outwards, so partly covered edge pixels are kept. The corner may be negative, as a
    // border reaches left of 0: a left edge of -6.5 becomes -7, and the origin below shifts the
    // drawing right by 7.
    const QRect pixels = bounds.toAlignedRect();
    // Tested before the picture is allocated, as memory grows with both sides.
    if (pixels.width() > kMaxSide || pixels.height() > kMaxSide) {
        qWarning() << "A title of" << pixels.size() << "pixels is too large to draw";
        return nothing();
    }
    QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QPointF origin = -QPointF(pixels.topLeft());

    if (hasShadow) {
        QImage shadow(picture.size(), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(origin + shadowOffset);
        // Glyphs and outline overlap, so both are filled opaque and the shadow's opacity is
        // applied once, when the finished shadow is laid on the picture. Translucent fills would
        // show a darker band where they meet.
        painter.fillPath(layout.glyphs, opaqueColorOf(title.shadow.color));
        painter.fillPath(outline, opaqueColorOf(title.shadow.color));
        // The painter must be finished with the image before blur rewrites its pixels.
        painter.end();
        blur(shadow, shadowBlur);
        // This painter ends with the enclosing block, before the next one opens on the same
        // picture; an image takes one active painter at a time.
        QPainter onto(&picture);
        onto.setOpacity(opacityOf(title.shadow.parameters[0]));
        onto.drawImage(0, 0, shadow);
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    // The border goes under the face, which hides its inner half. With the face switched off, that
    // inner half remains visible.
    if (hasBorder) {
        painter.fillPath(outline, gradient(title.border.startColor, title.border.endColor,
                                           opacityOf(title.border.parameters[1]), layout.block));
    }
    if (title.face.enabled) {
        painter.fillPath(layout.glyphs, gradient(title.face.startColor, title.face.endColor,
                                                 opacityOf(title.face.parameters[1]), layout.block));
    }
    return picture;
}

// The effect's x and y are percentages of the frame and name the picture's centre: with x 50, a
// picture 400 wide in a frame of 1920 starts at 960 - 200 = 760. The result may be negative.
QPoint TitleRenderer::placeOf(const QImage& image, const TitleData& title, QSize frame)
{
    const double x = frame.width() * title.effect.x / 100.0 - image.width() / 2.0;
    const double y = frame.height() * title.effect.y / 100.0 - image.height() / 2.0;
    return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

void TitleRenderer::draw(QPainter& painter, const QImage& image, const TitleData& title, QSize frame, int64_t index,
                         int64_t count)
{
    NLEPointF centre{};
    NLESizeF size{};
    double angle = 0;
    // Without a state from the motion the title rests at its own centre. With one, the motion's
    // centre replaces effect.x and effect.y entirely.
    if (!MotionPath::stateAt(title.motion, {.index = index, .count = count}, &centre, &size, &angle)) {
        painter.drawImage(placeOf(image, title, frame), image);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The steps act on the picture in reverse order: drawn around the origin, it is scaled, turned
    // about its own centre, then moved. The centre is a share of the frame, so 0.5 of 1920 is 960.
    painter.translate(centre.x * frame.width(), centre.y * frame.height());
    painter.rotate(angle);
    painter.scale(size.width, size.height);
    painter.drawImage(QPointF(-image.width() / 2.0, -image.height() / 2.0), image);
    // Gives the caller's painter back with its former transform and hints, ready for another
    // title.
    painter.restore();
}

}  // namespace engine
