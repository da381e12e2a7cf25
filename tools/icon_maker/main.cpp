// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the PNG icons the desktop shows where it does not draw the scalable ones: each SVG
// given is drawn at 16, 24, 32, 48, 64, 128 and 256 pixels into "<size>x<size>/<name>.png"
// of the output folder. Run it from the source tree after changing an icon:
//
//   build/tools/icon_maker/icon_maker app/desktop/icons resources/AppIcon.svg app/desktop/ProjectIcon.svg
//
// Its output is the same on every run.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool drawIcon(QSvgRenderer& svg, int size, const QString& path)
{
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return QDir().mkpath(QFileInfo(path).path()) && picture.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: icon_maker OUTPUT_FOLDER ICON.svg...\n");
        return 2;
    }
    const QDir output(arguments.first());
    for (const QString& icon : arguments.mid(1)) {
        QSvgRenderer svg(icon);
        if (!svg.isValid()) {
            std::fprintf(stderr, "%s is not a picture\n", qUtf8Printable(icon));
            return 1;
        }
        for (const int size : kSizes) {
            const QString path =
                output.filePath(QStringLiteral("%1x%1/%2.png").arg(size).arg(QFileInfo(icon).completeBaseName()));
            if (!drawIcon(svg, size, path)) {
                std::fprintf(stderr, "%s could not be written\n", qUtf8Printable(path));
                return 1;
            }
        }
    }
    return 0;
}
