// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"

#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace toolkittest {
namespace {

// Renders widgets off screen, makes pictures whose colours give away their coordinates, sends
// wheel events and records Qt messages for the toolkit tests. The recorded lines sit in one static
// list, because Qt's message handler is a plain function without an object. Creating a LogCapture
// installs the handler and empties that list; destroying it puts the previous handler back.
QStringList& capturedLines()
{
    static QStringList lines;
    return lines;
}

}  // namespace

QImage renderAlone(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Converted from premultiplied so that pixel() returns plain colour values.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QRgb coded(int x, int y)
{
    // qRgb() keeps the low 8 bits, so column 13 gives 270 - 256 = 14. The codes repeat only after
    // 64 columns or rows.
    return qRgb(10 + 20 * x, 10 + 20 * y, 200);
}

QPixmap codedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, coded(x, y));
    }
    return QPixmap::fromImage(image);
}

void wheelDown(QWidget& widget, QPoint position)
{
    QWheelEvent wheel(position, widget.mapToGlobal(QPointF(position)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only a spontaneous wheel event travels up to the parents; sendEvent() would clear the
    // mark, so the event goes to notify() as the window system's events do.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(&widget, &wheel);
}

void loadBundleSkins()
{
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
}

LogCapture::LogCapture() : _previous(qInstallMessageHandler(&LogCapture::handler))
{
    capturedLines().clear();
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(_previous);
}

int LogCapture::count(const QString& part) const
{
    int found = 0;
    for (const QString& line : capturedLines())
        found += line.contains(part) ? 1 : 0;
    return found;
}

void LogCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // Not passed on to the previous handler, so captured messages do not reach the usual output.
    capturedLines().append(message);
}

}  // namespace toolkittest
