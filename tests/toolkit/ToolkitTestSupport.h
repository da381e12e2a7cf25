// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRgb>
#include <QStringList>

class QWidget;

namespace toolkittest {

// The widget drawn alone on a transparent picture of its size (no window background), so
// that what it leaves undrawn stays transparent.
QImage renderAlone(QWidget& widget);

// A w x h picture whose every pixel has its own colour, coded(x, y).
QPixmap codedPicture(int width, int height);
QRgb coded(int x, int y);

// A turn of the wheel down (one notch) at `position` of `widget`, delivered as the window
// system delivers it: when the widget leaves it, its parents get it.
void wheelDown(QWidget& widget, QPoint position);

// Loads the bundle's slice sets into the shared store (once).
void loadBundleSkins();

// Collects the log lines (Qt messages) written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    int count(const QString& part) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QtMessageHandler _previous;
};

}  // namespace toolkittest
