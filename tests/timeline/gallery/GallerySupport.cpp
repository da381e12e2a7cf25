// SPDX-License-Identifier: GPL-3.0-or-later
#include "GallerySupport.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <cstdio>

QPixmap thumbnail(const QColor& sky)
{
    QPixmap picture(64, 48);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, 48);
    gradient.setColorAt(0, sky.lighter(140));
    gradient.setColorAt(1, sky.darker(160));
    painter.fillRect(picture.rect(), gradient);
    // The field covers the lowest 16 of the 48 rows, so it is painted after the sky.
    painter.fillRect(QRect(0, 32, 64, 16), QColor(0x4C, 0x7A, 0x3A));
    painter.setBrush(QColor(0xF2, 0xD0, 0x6B));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(46, 14), 6, 6);
    return picture;
}

bool save(QWidget& scene, const QString& folder, const QString& name)
{
    QApplication::processEvents();
    // A second pass takes care of work that the first one queued, such as repaints after a new
    // layout.
    QApplication::processEvents();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // The folder must exist already; saving does not create it.
    if (!scene.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
