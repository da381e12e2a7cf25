// SPDX-License-Identifier: GPL-3.0-or-later
#include "MaskMaker.h"

#include "Artwork.h"
#include "LibraryWriter.h"

#include <QPainter>
#include <QRadialGradient>

#include <functional>
#include <vector>

namespace {

// Draws the mask pictures and writes one library item for each. masks() pairs each name with a
// function that paints white on a black picture of this size. makeMasks() saves the painted
// picture beside the descriptor that refers to it, and preview() uses the picture named by the
// descriptor read back as the transparency of a sample scene for the thumbnail.
constexpr QSize kMaskSize{320, 180};

struct Mask {
    const char* identifier;
    const char* name;
    std::function<void(QPainter&, const QRectF&)> draw;  // white on black, in the frame
};

// A square fitting the frame's height, in its middle.
QRectF middleSquare(const QRectF& frame, double margin)
{
    // The margin is a fraction of the height, taken off at top and bottom: 0.04 of 180 leaves a
    // side of 180 * 0.92 = 165.6.
    const double side = frame.height() * (1 - 2 * margin);
    return QRectF(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
}

std::vector<Mask> masks()
{
    // The returned function holds its own copy of the path, so it stays valid after masks()
    // returns. It ignores the frame it is given: these shapes are already laid out for kMaskSize.
    const auto fill = [](const QPainterPath& path) {
        return [path](QPainter& p, const QRectF&) { p.fillPath(path, Qt::white); };
    };
    const QRectF frame(QPointF(0, 0), QSizeF(kMaskSize));
    QPainterPath rounded;
    rounded.addRoundedRect(frame.adjusted(16, 16, -16, -16), 28, 28);
    QPainterPath ellipse;
    ellipse.addEllipse(frame.adjusted(8, 8, -8, -8));
    QPainterPath circle;
    circle.addEllipse(middleSquare(frame, 0.04));
    return {
        {"rectangle", "Rectangle", [](QPainter& p, const QRectF& r) { p.fillRect(r, Qt::white); }},
        {"rounded", "Rounded", fill(rounded)},
        {"ellipse", "Ellipse", fill(ellipse)},
        {"circle", "Circle", fill(circle)},
        {"heart", "Heart", fill(Artwork::heart(middleSquare(frame, 0.06)))},
        {"star", "Star", fill(Artwork::star(middleSquare(frame, 0.02), 5, 0.45))},
        {"diamond", "Diamond", fill(Artwork::polygon(middleSquare(frame, 0.02), 4))},
        {"hexagon", "Hexagon", fill(Artwork::polygon(middleSquare(frame, 0.04), 6, 0))},
        {"soft-oval", "Soft Oval",
         [](QPainter& p, const QRectF& r) {
             // With a height of 180 the radius is 111.6. The glow is full white up to 0.55 of
             // that, about 61 pixels, then fades to black.
             QRadialGradient glow(r.center(), r.height() * 0.62);
             glow.setColorAt(0.55, Qt::white);
             glow.setColorAt(1, Qt::black);
             p.save();
             // Stretches the round glow sideways by 320 / 180, about 1.78, into an oval. Moving
             // the centre to the origin and back keeps it in the middle while scaling.
             p.translate(r.center());
             p.scale(r.width() / r.height(), 1);
             p.translate(-r.center());
             p.fillRect(r, glow);
             p.restore();
         }},
    };
}

// The sample picture seen through the mask, on the slate.
QImage preview(const QImage& mask)
{
    // This format has 32-bit pixels with alpha not multiplied into the colours, which is what the
    // QRgb access and qRgba() below work with.
    QImage picture = Artwork::meadow(Artwork::kThumbnail).convertToFormat(QImage::Format_ARGB32);
    // Brought to the picture's size so that the same x and y address both.
    const QImage alpha = mask.scaled(Artwork::kThumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha.constScanLine(y)[x]);
    }
    QImage image = Artwork::slate(Artwork::kThumbnail);
    // The temporary painter ends with this statement, before the image is returned. Where the mask
    // is black the slate stays visible.
    QPainter(&image).drawImage(0, 0, picture);
    return image;
}

}  // namespace

void makeMasks(LibraryWriter& writer)
{
    int order = 0;
    for (const Mask& mask : masks()) {
        const QString name = QString::fromLatin1(mask.name);
        const QString folder = writer.itemFolder(QStringLiteral("Masks/") + name);
        QImage picture(kMaskSize, QImage::Format_Grayscale8);
        // What the draw function leaves untouched stays black, and so hidden.
        picture.fill(Qt::black);
        {
            // The inner block ends the painter before the picture is saved.
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            mask.draw(p, QRectF(picture.rect()));
        }
        const QString file = name + QStringLiteral(".png");
        writer.savePng(picture, folder + QLatin1Char('/') + file);
        QJsonObject descriptor =
            LibraryWriter::item(QStringLiteral("mask"), QStringLiteral("mask.") + QLatin1String(mask.identifier), name,
                                QString(), order += 10);
        // A centre of 0.5, 0.5 and a size of 1.0 lay the mask over the full frame. The image is
        // given by its bare file name, as it lies in the item's own folder.
        descriptor.insert(QStringLiteral("mask"), QJsonObject{{QStringLiteral("image"), file},
                                                              {QStringLiteral("x"), 0.5},
                                                              {QStringLiteral("y"), 0.5},
                                                              {QStringLiteral("width"), 1.0},
                                                              {QStringLiteral("height"), 1.0}});
        writer.writeItem(folder, descriptor,
                         [](const engine::ResourceDescriptor& read) { return preview(QImage(read.mask.image)); });
    }
}
