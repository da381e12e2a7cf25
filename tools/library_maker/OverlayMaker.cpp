// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverlayMaker.h"

#include "Artwork.h"
#include "LibraryWriter.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <functional>
#include <vector>

namespace {

// Paints a table of pictures with QPainter and saves them as PNG files on a transparent ground.
// makeOverlays empties the output folder, then gives each row of overlays() a new image and
// painter and calls its draw function with a rectangle that starts at 0,0. Stickers build on the
// shared face parts, decorations on scatter, and frames paint a border around an open middle. Pen
// and brush carry over from one step to the next within a picture, so the order of calls decides
// both what covers what and how it is styled.
constexpr QSize kFrameSize{640, 360};
// Positions scale with this size, but pen widths and the radii of eyes and corners are fixed pixel
// counts chosen apart from it, so a new size also needs new radii.
constexpr QSize kStickerSize{256, 256};

// Category and name form the output path, so each pair must be unique or the later row overwrites
// the earlier picture. Both are read as Latin-1 text.
struct Overlay {
    const char* category;
    const char* name;
    QSize size;
    // Positions are computed from width and height without adding the rectangle's left and top, so
    // it must start at 0,0.
    std::function<void(QPainter&, QRectF)> draw;
};

const QColor kYellow(0xff, 0xd0, 0x3a);
const QColor kInk(0x3a, 0x26, 0x10);

// The inset of 8 leaves room for the outline: a pen 6 wide reaches 3 pixels outside the ellipse,
// still 5 short of the picture's edge.
void face(QPainter& p, QRectF r)
{
    p.setPen(QPen(kInk, 6));
    // The light spot sits up and left of the middle: for 256 pixels at (89.6, 89.6), fading over a
    // radius of 153.6.
    QRadialGradient shade(r.center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.6);
    shade.setColorAt(0, kYellow.lighter(125));
    shade.setColorAt(1, kYellow.darker(110));
    p.setBrush(shade);
    p.drawEllipse(r.adjusted(8, 8, -8, -8));
}

// Must follow face(), which would paint over the eyes. It leaves the pen off and the ink brush
// set, and "Surprised" relies on both.
void eyes(QPainter& p, QRectF r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(r.width() * 0.37, r.height() * 0.4), 14, 20);
    p.drawEllipse(QPointF(r.width() * 0.63, r.height() * 0.4), 14, 20);
}

// Openness is the share of the height by which the curve's two control points drop. At 256 pixels
// the corners lie at 153.6; the lowest point is about 176.6 for 0 and 199.7 for 0.12.
void smile(QPainter& p, QRectF r, double openness)
{
    p.setPen(QPen(kInk, 8, Qt::SolidLine, Qt::RoundCap));
    // A closed mouth needs the brush off, because drawPath also fills an open path, as if a
    // straight line joined its ends.
    p.setBrush(openness > 0 ? QBrush(kInk) : Qt::NoBrush);
    QPainterPath mouth(QPointF(r.width() * 0.3, r.height() * 0.6));
    mouth.cubicTo(QPointF(r.width() * 0.4, r.height() * (0.72 + openness)),
                  QPointF(r.width() * 0.6, r.height() * (0.72 + openness)), QPointF(r.width() * 0.7, r.height() * 0.6));
    // Closing the path lets the pen stroke the upper lip of an open mouth too.
    if (openness > 0)
        mouth.closeSubpath();
    p.drawPath(mouth);
}

// Shapes of `draw` scattered over the picture, the same every run.
void scatter(QPainter& p, QRectF r, int count, quint32 seed, const std::function<void(QPainter&, QRectF, QColor)>& draw)
{
    // The number of colours must match the bound of the random index used below.
    static const QColor colours[] = {QColor(0xff, 0x5c, 0x8a), QColor(0xff, 0xd0, 0x3a), QColor(0x3b, 0x8e, 0xea),
                                     QColor(0x4c, 0xd1, 0x7a), QColor(0xb5, 0x6c, 0xff)};
    // One generator supplies x, y, size and colour in turn. Another draw in the loop would change
    // the shapes that follow, while a higher count only appends shapes.
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i) {
        // Keep the middle of a wide picture clear.
        double x = random.bounded(r.width()), y = random.bounded(r.height());
        // In a 640 by 360 picture this catches centres within 179.2 of the middle across and 108
        // down. They are squeezed towards the nearer long edge: y 150 becomes 45, y 200 becomes
        // 312. Square pictures skip this.
        if (r.width() > r.height() && std::abs(x - r.width() / 2) < r.width() * 0.28
            && std::abs(y - r.height() / 2) < r.height() * 0.3)
            y = y < r.height() / 2 ? y * 0.3 : r.height() - (r.height() - y) * 0.3;
        // Sizes run from 14 to just under 44. A centre may lie right at the border, so the
        // picture's edge can cut a shape.
        const double size = 14 + random.bounded(30.0);
        draw(p, QRectF(x - size / 2, y - size / 2, size, size), colours[random.bounded(5)]);
    }
}

// The draw functions capture nothing and get a painter of their own for each picture, so they may
// leave its state changed.
std::vector<Overlay> overlays()
{
    return {
        {"Face", "Smile", kStickerSize,
         [](QPainter& p, QRectF r) {
             face(p, r);
             eyes(p, r);
             smile(p, r, 0);
         }},
        {"Face", "Laugh", kStickerSize,
         [](QPainter& p, QRectF r) {
             face(p, r);
             eyes(p, r);
             smile(p, r, 0.12);
         }},
        {"Face", "Wink", kStickerSize,
         [](QPainter& p, QRectF r) {
             face(p, r);
             p.setPen(Qt::NoPen);
             p.setBrush(kInk);
             // Repeats the left eye of eyes(), since that helper would draw the right one open as
             // well.
             p.drawEllipse(QPointF(r.width() * 0.37, r.height() * 0.4), 14, 20);
             p.setPen(QPen(kInk, 8, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(r.width() * 0.55, r.height() * 0.41), QPointF(r.width() * 0.72, r.height() * 0.39));
             smile(p, r, 0);
         }},
        {"Face", "Cool", kStickerSize,
         [](QPainter& p, QRectF r) {
             face(p, r);
             p.setPen(QPen(kInk, 6));
             p.setBrush(QColor(0x14, 0x14, 0x18));
             // The lenses take the place of eyes(). They end at 0.46 and start at 0.54 of the
             // width, and the line below bridges exactly that gap.
             p.drawRoundedRect(QRectF(r.width() * 0.2, r.height() * 0.32, r.width() * 0.26, r.height() * 0.16), 12, 12);
             p.drawRoundedRect(QRectF(r.width() * 0.54, r.height() * 0.32, r.width() * 0.26, r.height() * 0.16), 12,
                               12);
             p.drawLine(QPointF(r.width() * 0.46, r.height() * 0.37), QPointF(r.width() * 0.54, r.height() * 0.37));
             smile(p, r, 0);
         }},
        {"Face", "Surprised", kStickerSize,
         [](QPainter& p, QRectF r) {
             face(p, r);
             eyes(p, r);
             // The pen is still off after eyes(), so the mouth has no outline. Drawn before
             // eyes(), it would get the face's 6 pixel one.
             p.setBrush(kInk);
             p.drawEllipse(QPointF(r.width() * 0.5, r.height() * 0.68), 22, 28);
         }},
        {"Festival", "Gift", kStickerSize,
         [](QPainter& p, QRectF r) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xe0, 0x3a, 0x4a));
             p.drawRoundedRect(QRectF(r.width() * 0.15, r.height() * 0.4, r.width() * 0.7, r.height() * 0.5), 10, 10);
             p.setBrush(QColor(0xf0, 0x4f, 0x5f));
             // The lid comes after the box to hide its rounded top corners, and overhangs it by 5
             // percent of the width on both sides.
             p.drawRoundedRect(QRectF(r.width() * 0.1, r.height() * 0.3, r.width() * 0.8, r.height() * 0.14), 8, 8);
             p.setBrush(kYellow);
             // Drawn last to cross both lid and box; the two loops of the bow meet at half the
             // width.
             p.drawRect(QRectF(r.width() * 0.45, r.height() * 0.3, r.width() * 0.1, r.height() * 0.6));
             p.drawEllipse(QRectF(r.width() * 0.28, r.height() * 0.14, r.width() * 0.22, r.height() * 0.17));
             p.drawEllipse(QRectF(r.width() * 0.5, r.height() * 0.14, r.width() * 0.22, r.height() * 0.17));
         }},
        {"Festival", "Balloons", kStickerSize,
         [](QPainter& p, QRectF r) {
             const QColor colours[] = {QColor(0xff, 0x5c, 0x8a), QColor(0x3b, 0x8e, 0xea), QColor(0x4c, 0xd1, 0x7a)};
             for (int i = 0; i < 3; ++i) {
                 // The remainder lowers only the middle balloon: the heights are 0.28, 0.36 and
                 // 0.28.
                 const QPointF top(r.width() * (0.3 + i * 0.2), r.height() * (0.28 + (i % 2) * 0.08));
                 p.setPen(QPen(QColor(0xe8, 0xea, 0xed), 2));
                 // The string starts one vertical radius below the centre, at the balloon's lowest
                 // point, and the three strings meet at the same spot.
                 p.drawLine(top + QPointF(0, r.height() * 0.16), QPointF(r.width() * 0.5, r.height() * 0.95));
                 p.setPen(Qt::NoPen);
                 p.setBrush(colours[i]);
                 p.drawEllipse(top, r.width() * 0.13, r.height() * 0.16);
             }
         }},
        {"Festival", "Party Hat", kStickerSize,
         [](QPainter& p, QRectF r) {
             QPainterPath cone(QPointF(r.width() * 0.5, r.height() * 0.12));
             cone.lineTo(r.width() * 0.78, r.height() * 0.88);
             cone.lineTo(r.width() * 0.22, r.height() * 0.88);
             cone.closeSubpath();
             // The diagonal axis gives slanted stripes, and the stops at 0.5 and 0.51 make their
             // edge nearly hard. Without the repeat, all beyond the first band would be yellow.
             QLinearGradient stripes(0, 0, r.width() * 0.12, r.height() * 0.12);
             stripes.setSpread(QGradient::RepeatSpread);
             stripes.setColorAt(0, QColor(0x3b, 0x8e, 0xea));
             stripes.setColorAt(0.5, QColor(0x3b, 0x8e, 0xea));
             stripes.setColorAt(0.51, kYellow);
             stripes.setColorAt(1, kYellow);
             p.setPen(Qt::NoPen);
             p.fillPath(cone, stripes);
             p.setBrush(QColor(0xff, 0x5c, 0x8a));
             p.drawEllipse(QPointF(r.width() * 0.5, r.height() * 0.12), 18, 18);
         }},
        {"Festival", "Snowflake", kStickerSize,
         [](QPainter& p, QRectF r) {
             p.setPen(QPen(QColor(0xdf, 0xf1, 0xff), 10, Qt::SolidLine, Qt::RoundCap));
             // With the origin in the centre, the same upright arm is drawn six times, turned by
             // 60 degrees after each, which completes the circle.
             p.translate(r.center());
             for (int i = 0; i < 6; ++i) {
                 p.drawLine(QPointF(0, 0), QPointF(0, -r.height() * 0.42));
                 p.drawLine(QPointF(0, -r.height() * 0.26), QPointF(r.width() * 0.1, -r.height() * 0.36));
                 p.drawLine(QPointF(0, -r.height() * 0.26), QPointF(-r.width() * 0.1, -r.height() * 0.36));
                 p.rotate(60);
             }
         }},
        {"Decoration", "Hearts", kFrameSize,
         [](QPainter& p, QRectF r) {
             scatter(p, r, 26, 7,
                     [](QPainter& q, QRectF box, QColor colour) { q.fillPath(Artwork::heart(box), colour); });
         }},
        {"Decoration", "Stars", kFrameSize,
         [](QPainter& p, QRectF r) {
             scatter(p, r, 30, 11, [](QPainter& q, QRectF box, QColor colour) {
                 q.fillPath(Artwork::star(box, 5, 0.45), colour.lighter(120));
             });
         }},
        {"Decoration", "Confetti", kFrameSize,
         [](QPainter& p, QRectF r) {
             scatter(p, r, 60, 13, [](QPainter& q, QRectF box, QColor colour) {
                 // The painter is shared by all shapes of the picture; without save and restore
                 // the shifts and turns would add up.
                 q.save();
                 q.translate(box.center());
                 // The angle comes from the size, which saves a random draw: a box of 20 turns by
                 // 180 degrees and gives a strip of 10 by 5.
                 q.rotate(box.width() * 9);
                 q.fillRect(QRectF(-box.width() / 4, -box.height() / 8, box.width() / 2, box.height() / 4), colour);
                 q.restore();
             });
         }},
        {"Decoration", "Bubbles", kFrameSize,
         [](QPainter& p, QRectF r) {
             scatter(p, r, 28, 17, [](QPainter& q, QRectF box, QColor colour) {
                 q.setPen(QPen(colour.lighter(150), 2));
                 q.setBrush(QColor(255, 255, 255, 40));
                 q.drawEllipse(box);
             });
         }},
        {"Frame", "Classic", kFrameSize,
         [](QPainter& p, QRectF r) {
             QLinearGradient gold(0, 0, r.width(), r.height());
             gold.setColorAt(0, QColor(0xf5, 0xd3, 0x6b));
             gold.setColorAt(0.5, QColor(0xa8, 0x78, 0x2a));
             gold.setColorAt(1, QColor(0xf5, 0xd3, 0x6b));
             QPainterPath border;
             border.addRect(r);
             // Under the path's default odd-even fill, the inner rectangle becomes a hole, here
             // 572 by 292, where the picture below shows through.
             border.addRect(r.adjusted(34, 34, -34, -34));
             p.fillPath(border, gold);
             p.setPen(QPen(QColor(0x5a, 0x3c, 0x10), 3));
             // Without this, a brush could fill the hole when the two outlines are drawn.
             p.setBrush(Qt::NoBrush);
             p.drawRect(r.adjusted(34, 34, -34, -34));
             p.drawRect(r.adjusted(12, 12, -12, -12));
         }},
        {"Frame", "Film Strip", kFrameSize,
         [](QPainter& p, QRectF r) {
             p.fillRect(QRectF(0, 0, r.width(), 44), QColor(0x10, 0x10, 0x12));
             p.fillRect(QRectF(0, r.height() - 44, r.width(), 44), QColor(0x10, 0x10, 0x12));
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             for (double x = 12; x < r.width(); x += 40) {
                 p.drawRoundedRect(QRectF(x, 12, 20, 20), 4, 4);
                 p.drawRoundedRect(QRectF(x, r.height() - 32, 20, 20), 4, 4);
             }
         }},
        {"Frame", "Rounded", kFrameSize,
         [](QPainter& p, QRectF r) {
             QPainterPath border;
             border.addRect(r);
             border.addRoundedRect(r.adjusted(20, 20, -20, -20), 48, 48);
             p.fillPath(border, QColor(0xf4, 0xf1, 0xea));
         }},
        {"Frame", "Snapshot", kFrameSize,
         [](QPainter& p, QRectF r) {
             QPainterPath border;
             border.addRect(r);
             // The bottom margin is 70 against 22 at the top, leaving a window of 588 by 268.
             border.addRect(r.adjusted(26, 22, -26, -70));
             p.fillPath(border, QColor(0xfb, 0xfa, 0xf6));
             p.setPen(QPen(QColor(0, 0, 0, 40), 2));
             p.setBrush(Qt::NoBrush);
             p.drawRect(r.adjusted(26, 22, -26, -70));
         }},
    };
}

}  // namespace

void makeOverlays(LibraryWriter& writer)
{
    // Removes the whole OtherAVFiles folder, not just the stills, so pictures of renamed or
    // dropped rows vanish, as does anything added there by hand.
    QDir(writer.root() + QStringLiteral("/OtherAVFiles")).removeRecursively();
    for (const Overlay& overlay : overlays()) {
        const QString folder =
            writer.root() + QStringLiteral("/OtherAVFiles/stills/") + QLatin1String(overlay.category);
        QDir().mkpath(folder);
        QImage image(overlay.size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it must be cleared before painting.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is saved, so that painting is
            // finished by then.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            overlay.draw(p, QRectF(image.rect()));
        }
        writer.savePng(image, folder + QLatin1Char('/') + QLatin1String(overlay.name) + QStringLiteral(".png"));
    }
}
