// SPDX-License-Identifier: GPL-3.0-or-later
#include "MotionMaker.h"

#include "Artwork.h"
#include "LibraryWriter.h"

#include "engine/program/MotionPath.h"

#include <QJsonArray>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// Writes the motion items, each a path of key points for the picture's centre, size and angle.
// motions() lists the key points, and an entry without them gets the curved path built by orbit().
// makeMotions() stores them as JSON, and drawMotion() draws the thumbnail from the segments the
// engine made of them, so it shows the path as the engine understands it.
struct Motion {
    const char* identifier;
    const char* name;
    std::vector<MotionKey> keys;  // none: once around an ellipse
};

// A key reads x, y, size, angle, with size 1.0 and angle 0 when left out. "Still" repeats its key
// so that it has both a start and an end.
std::vector<Motion> motions()
{
    // The pans use size 1.2 so that the picture keeps covering the frame: centred on 0.6 it spans
    // 0.0 to 1.2, centred on 0.4 it spans -0.2 to 1.0. The slides start with the centre at -0.5 or
    // 1.5, where a picture of size 1.0 lies just outside.
    return {
        {"still", "Still", {{0.5, 0.5}, {0.5, 0.5}}},
        {"zoom-in", "Zoom In", {{0.5, 0.5, 1.0}, {0.5, 0.5, 1.3}}},
        {"zoom-out", "Zoom Out", {{0.5, 0.5, 1.3}, {0.5, 0.5, 1.0}}},
        {"pan-left", "Pan Left", {{0.6, 0.5, 1.2}, {0.4, 0.5, 1.2}}},
        {"pan-right", "Pan Right", {{0.4, 0.5, 1.2}, {0.6, 0.5, 1.2}}},
        {"pan-up", "Pan Up", {{0.5, 0.6, 1.2}, {0.5, 0.4, 1.2}}},
        {"pan-down", "Pan Down", {{0.5, 0.4, 1.2}, {0.5, 0.6, 1.2}}},
        {"drift", "Drift and Zoom", {{0.45, 0.45, 1.1}, {0.55, 0.55, 1.35}}},
        {"slide-left", "Slide In Left", {{-0.5, 0.5}, {0.5, 0.5}}},
        {"slide-right", "Slide In Right", {{1.5, 0.5}, {0.5, 0.5}}},
        {"drop-in", "Drop In", {{0.5, -0.5}, {0.5, 0.5}}},
        {"rise-in", "Rise In", {{0.5, 1.5}, {0.5, 0.5}}},
        {"spin-in", "Spin In", {{0.5, 0.5, 0.05, -360}, {0.5, 0.5, 1.0, 0}}},
        {"zigzag", "Zigzag", {{0.2, 0.25, 0.35}, {0.8, 0.4, 0.35}, {0.2, 0.6, 0.35}, {0.8, 0.75, 0.35}}},
        {"orbit", "Orbit", {}},
        {"bounce",
         "Bounce",
         {{0.15, 0.2, 0.3},
          {0.35, 0.75, 0.3},
          {0.55, 0.45, 0.3},
          {0.7, 0.75, 0.3},
          {0.85, 0.6, 0.3},
          {0.95, 0.75, 0.3}}},
    };
}

// A quarter-circle Bezier arc's control distance, as a fraction of the radius.
constexpr double kArc = 0.5523;

// Once around an ellipse, in four arcs.
QJsonArray orbit()
{
    // With pictures 0.3 wide and high, these radii stay inside the frame: x reaches 0.5 + 0.28 +
    // 0.15 = 0.93 and y reaches 0.5 + 0.3 + 0.15 = 0.95.
    const double cx = 0.5, cy = 0.5, rx = 0.28, ry = 0.3;
    QJsonArray keys;
    // Four arcs need five keys; the last returns to the place of the first and closes the round.
    for (int i = 0; i <= 4; ++i) {
        const double angle = i * M_PI / 2, next = angle + M_PI / 2;
        const double x = cx + rx * std::cos(angle), y = cy + ry * std::sin(angle);
        QJsonObject key{{QStringLiteral("x"), x},
                        {QStringLiteral("y"), y},
                        {QStringLiteral("width"), 0.3},
                        {QStringLiteral("height"), 0.3}};
        // A key's controls shape the arc towards the next key, so the last key has none.
        if (i < 4) {
            const double nx = cx + rx * std::cos(next), ny = cy + ry * std::sin(next);
            // Both controls lie on the tangents at the arc's ends, which makes the arcs join
            // smoothly. For i = 0 the arc runs from (0.78, 0.5) to (0.5, 0.8), with controls at
            // about (0.78, 0.666) and (0.655, 0.8).
            key.insert(QStringLiteral("controls"),
                       QJsonArray{QJsonArray{x - kArc * rx * std::sin(angle), y + kArc * ry * std::cos(angle)},
                                  QJsonArray{nx + kArc * rx * std::sin(next), ny - kArc * ry * std::cos(next)}});
        }
        keys.append(key);
    }
    return keys;
}

// The frame, the path of the centre, and the picture's box at the start (dashed) and end.
QImage drawMotion(const std::vector<NLEMotionSegment>& segments)
{
    QImage image = Artwork::slate(Artwork::kThumbnail);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin around the frame leaves room for positions outside it: x = -0.5 lands on 40 - 0.5
    // * 80 = 0, and x = 1.5 on 160.
    const QRectF frame(40, 22.5, 80, 45);
    const auto place = [&](NLEPointF point) {
        return QPointF(frame.x() + point.x * frame.width(), frame.y() + point.y * frame.height());
    };
    // The angle is not drawn, so the start box of "Spin In" is just a small upright one, 4 by 2.25
    // pixels.
    const auto box = [&](NLEPointF centre, float width, float height) {
        const QSizeF size(width * frame.width(), height * frame.height());
        return QRectF(place(centre) - QPointF(size.width() / 2, size.height() / 2), size);
    };
    p.setPen(QPen(QColor(0xe8, 0xea, 0xed), 1.5));
    p.drawRect(frame);
    // Needs at least one segment, as front() and back() are undefined on an empty list. In a
    // segment, points 0 and 3 are the ends and points 1 and 2 the Bezier controls.
    const NLEMotionSegment& first = segments.front();
    const NLEMotionSegment& last = segments.back();
    p.setPen(QPen(QColor(0x9a, 0xa0, 0xa9), 1, Qt::DashLine));
    p.drawRect(box(first.points[0], first.startWidth, first.startHeight));
    p.setPen(QPen(QColor(0x3b, 0x8e, 0xea), 1.5));
    p.drawRect(box(last.points[3], last.endWidth, last.endHeight));
    QPainterPath path(place(first.points[0]));
    // Each curve begins where the one before ended, so point 0 is needed only for the first
    // segment.
    for (const NLEMotionSegment& segment : segments)
        path.cubicTo(place(segment.points[1]), place(segment.points[2]), place(segment.points[3]));
    p.setPen(QPen(QColor(0xf2, 0xa9, 0x3b), 2));
    p.drawPath(path);
    // Set only after the path is drawn, because a brush would fill the area the curve encloses.
    // The dot marks the end, and is all that shows of a path without length.
    p.setBrush(QColor(0xf2, 0xa9, 0x3b));
    p.drawEllipse(place(last.points[3]), 3, 3);
    return image;
}

}  // namespace

void makeMotions(LibraryWriter& writer)
{
    int order = 0;
    for (const Motion& motion : motions()) {
        const QString name = QString::fromLatin1(motion.name);
        const QString folder = writer.itemFolder(QStringLiteral("Path/") + name);
        // An empty key list selects the orbit, whose controls a MotionKey cannot express.
        const QJsonArray keys = motion.keys.empty() ? orbit() : LibraryWriter::keypoints(motion.keys);
        QJsonObject descriptor =
            LibraryWriter::item(QStringLiteral("motion"), QStringLiteral("motion.") + QLatin1String(motion.identifier),
                                name, QString(), order += 10);
        descriptor.insert(QStringLiteral("motion"), QJsonObject{{QStringLiteral("keypoints"), keys}});
        writer.writeItem(folder, descriptor,
                         [](const engine::ResourceDescriptor& read) { return drawMotion(read.motion.segments); });
    }
}
