// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/skins/SkinPicture.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtDebug>

#include <cmath>

QPixmap renderSkinPicture(const QString& file, qreal devicePixelRatio)
{
    QImage image;
    if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(file);
        const QSizeF points = svg.defaultSize();
        if (!svg.isValid() || points.isEmpty()) {
            qWarning().noquote() << "skin picture is not a valid SVG:" << file;
            return {};
        }
        // Rounds up so that no fraction of a pixel is cut off: 15 points at 1.5 are 22.5, giving
        // 23 pixels. The 0.01 absorbs floating-point noise: 100 points at 1.1 come out slightly
        // above 110 and would otherwise give 111.
        image = QImage(int(std::ceil(points.width() * devicePixelRatio - 0.01)),
                       int(std::ceil(points.height() * devicePixelRatio - 0.01)), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and the drawing need not cover them all.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter, QRectF(QPointF(0, 0), points * devicePixelRatio));
    } else {
        // Raster pictures are drawn at their own size in points.
        image = QImageReader(file).read();
        if (image.isNull()) {
            qWarning().noquote() << "skin picture cannot be read:" << file;
            return {};
        }
        image = image.scaled(image.size() * devicePixelRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Set only after the painting and scaling, which work in pixels. A 16-pixel raster picture at
    // ratio 2 is scaled to 32 pixels and then measures 16 points again.
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(image);
}
