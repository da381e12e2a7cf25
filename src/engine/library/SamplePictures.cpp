// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/library/SamplePictures.h"

#include <QDebug>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <algorithm>

namespace engine::SamplePictures {
namespace {

// Paints two scenes with QPainter and saves each as a PNG for callers that need a path. Shapes are
// placed as fractions of the width and height and painted from back to front, so the order of the
// drawing calls matters. The file functions keep their path in a static, so later calls neither
// draw nor write again, even after a failed first try.
QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised; the fill gives the painter defined content to blend
    // onto.
    image.fill(Qt::transparent);
    return image;
}

QString written(const QImage& picture, const char* name)
{
    // Made once and removed at the process's end.
    static QTemporaryDir folder;
    QString path = folder.filePath(QLatin1String(name));
    // save picks the format from the name's suffix, so name needs one that Qt can write.
    if (!folder.isValid() || !picture.save(path)) {
        qWarning().noquote() << "Cannot write the sample picture" << path;
        return {};
    }
    return path;
}

constexpr QSize kFileSize{1280, 720};

}  // namespace

QImage meadow(QSize size)
{
    QImage image = canvas(size);
    const double w = size.width(), h = size.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, QColor(0x4a, 0x9c, 0xe8));
    sky.setColorAt(1, QColor(0xd8, 0xee, 0xff));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe0, 0x66));
    // Both radii come from the height, which keeps the sun round at other aspect ratios: at 1280 x
    // 720 the radius is 86.4.
    p.drawEllipse(QPointF(w * 0.78, h * 0.24), h * 0.12, h * 0.12);
    p.setBrush(QColor(255, 255, 255, 220));
    for (const QPointF& cloud : {QPointF(0.22, 0.2), QPointF(0.5, 0.12)}) {
        // The puffs are 0.09 h apart and reach 0.08 h to each side, so they overlap into one
        // cloud.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(w * cloud.x() + i * h * 0.09, h * cloud.y()), h * 0.08, h * 0.055);
    }
    QPainterPath far;
    far.moveTo(0, h * 0.62);
    far.cubicTo(w * 0.3, h * 0.45, w * 0.6, h * 0.7, w, h * 0.55);
    // Running down to the bottom corners makes the brush fill everything below the ridge; the near
    // hill then covers the lower part.
    far.lineTo(w, h);
    far.lineTo(0, h);
    p.setBrush(QColor(0x5f, 0xa8, 0x4a));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, h * 0.8);
    near.cubicTo(w * 0.35, h * 0.68, w * 0.7, h * 0.9, w, h * 0.75);
    near.lineTo(w, h);
    near.lineTo(0, h);
    p.setBrush(QColor(0x3c, 0x8a, 0x35));
    p.drawPath(near);
    p.setBrush(QColor(0x6b, 0x47, 0x2a));
    // The trunk goes first because the crown, from 0.35 h to 0.59 h, has to cover its top at 0.5
    // h.
    p.drawRect(QRectF(w * 0.2, h * 0.5, w * 0.025, h * 0.2));
    p.setBrush(QColor(0x2e, 0x6e, 0x2b));
    p.drawEllipse(QPointF(w * 0.212, h * 0.47), h * 0.11, h * 0.12);
    return image;
}

QImage evening(QSize size)
{
    QImage image = canvas(size);
    const double w = size.width(), h = size.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(0x3a, 0x1f, 0x5c));
    sky.setColorAt(0.6, QColor(0xc8, 0x4b, 0x6b));
    sky.setColorAt(1, QColor(0xf6, 0xa0, 0x4d));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd2, 0x7a));
    // The sun reaches down to 0.72 h; the sea, painted next from 0.6 h, hides that part so that it
    // appears to set.
    p.drawEllipse(QPointF(w * 0.3, h * 0.58), h * 0.14, h * 0.14);
    QLinearGradient sea(0, h * 0.6, 0, h);
    sea.setColorAt(0, QColor(0x2b, 0x3f, 0x7a));
    sea.setColorAt(1, QColor(0x10, 0x18, 0x38));
    p.fillRect(QRectF(0, h * 0.6, w, h * 0.4), sea);
    // The width is 8 at a height of 720 and stays at 1 for pictures below 90.
    p.setPen(QPen(QColor(0xf6, 0xa0, 0x4d, 160), std::max(1.0, h / 90)));
    for (int i = 0; i < 5; ++i) {
        // The streaks widen downwards: the first spans 0.2 w to 0.4 w at 0.66 h, the last 0.12 w
        // to 0.48 w at 0.94 h.
        const double y = h * (0.66 + i * 0.07);
        p.drawLine(QPointF(w * (0.2 - i * 0.02), y), QPointF(w * (0.4 + i * 0.02), y));
    }
    // Without this reset the streaks' pen would outline the hull and the sail.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x14, 0x10, 0x20));
    QPainterPath hull;
    hull.moveTo(w * 0.62, h * 0.7);
    hull.lineTo(w * 0.82, h * 0.7);
    hull.lineTo(w * 0.78, h * 0.76);
    hull.lineTo(w * 0.66, h * 0.76);
    hull.closeSubpath();
    p.drawPath(hull);
    QPainterPath sail;
    sail.moveTo(w * 0.72, h * 0.36);
    sail.lineTo(w * 0.72, h * 0.68);
    sail.lineTo(w * 0.64, h * 0.68);
    sail.closeSubpath();
    p.drawPath(sail);
    return image;
}

QString meadowFile()
{
    static const QString path = written(meadow(kFileSize), "meadow.png");
    return path;
}

QString eveningFile()
{
    static const QString path = written(evening(kFileSize), "evening.png");
    return path;
}

}  // namespace engine::SamplePictures
