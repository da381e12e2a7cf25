// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MainWindowStandIn.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace testsupport {

// Builds a window whose background is painted from its own palette, with one centred label that
// the layout stretches over it, then shows it and returns it. The layout and the label become the
// window's children, so deleting the window deletes them too.
QWidget* showMainWindowStandIn()
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Dravonix Video Editor"));
    window->setAutoFillBackground(true);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, QColor(0x2A, 0x2E, 0x35));
    colours.setColor(QPalette::WindowText, QColor(0xC8, 0xCC, 0xD2));
    window->setPalette(colours);
    auto* layout = new QVBoxLayout(window);
    auto* label = new QLabel(QStringLiteral("main window"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    window->setGeometry(80, 60, 960, 600);
    window->show();
    return window;
}

}  // namespace testsupport
